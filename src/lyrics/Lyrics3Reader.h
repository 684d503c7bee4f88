#pragma once

#include <QString>

namespace canterel {

// Reads the timed lyrics of the Lyrics3 block of the song file at `songPath` (version 2, else
// version 1) with the LRC line rules. Sets SongTitle, PictureTimeline and WidestLine and tells
// the shown karaoke window. True when the block gave at least one syllable. A read that fails
// empties Syllables and leaves the display settings alone.
bool LoadLyrics3(const QString& songPath);

} // namespace canterel
