#pragma once

#include "lyrics/LyricsModel.h"

#include <QStringView>

namespace canterel {

// Reads a lyrics block (from its "#Canterel" marker up to its end marker) into Syllables: one
// "[time]text" part per syllable, one lyric line per text line. Sets WidestLine and tells the
// karaoke window when it is loaded. False when a part is malformed: Syllables is then empty.
bool ParseLrs(QStringView block);

// The syllables of a lyrics block into `list` (element 0 kept), the last one without LineEnd.
// False when a part is malformed; `list` then holds what was read before it.
bool ReadLyricsBlockText(QStringView block, SyllableArray& list);

} // namespace canterel
