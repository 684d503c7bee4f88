#pragma once

#include <QStringView>

namespace canterel {

// Reads a lyrics block (from its "#Canterel" marker up to its end marker) into Syllables: one
// "[time]text" part per syllable, one lyric line per text line. Sets WidestLine and tells the
// karaoke window when it is loaded. False when a part is malformed: Syllables is then empty.
bool ParseLrs(QStringView block);

} // namespace canterel
