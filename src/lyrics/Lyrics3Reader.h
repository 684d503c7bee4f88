#pragma once

#include <QByteArrayView>
#include <QString>

namespace canterel {

// Reads the timed lyrics of the Lyrics3 block of the song file at `songPath` (version 2, else
// version 1) with the LRC line rules. Sets SongTitle, PictureTimeline and WidestLine and tells
// the shown karaoke window. True when the block gave at least one syllable. A read that fails
// empties Syllables and leaves the display settings alone.
bool LoadLyrics3(const QString& songPath);

// What the block's begin and its ends (version 2, version 1) are found by.
inline constexpr QByteArrayView Lyrics3BeginMark = "LYRICSBEGIN";
inline constexpr QByteArrayView Lyrics3Version2End = "LYRICS200";
inline constexpr QByteArrayView Lyrics3Version1End = "LYRICSEND";

} // namespace canterel
