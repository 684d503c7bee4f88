#pragma once

#include <QString>

namespace canterel {

// The file filters that several windows offer, in cFileDialog's "description|patterns" form.

// The pictures the karaoke window can show: "Picture files|*.bmp;*.gif;*.jpg;*.jpeg;*.png".
QString PictureFileFilter();

// The songs and lyrics files the player opens:
// "Audio files|*.mp3;*.ogg;*.cdg;*.mid;*.midi;*.kar;*.lrs;*.lrc;*.kok".
QString SongFileFilter();

} // namespace canterel
