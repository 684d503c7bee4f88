#pragma once

#include "lyrics/LyricsModel.h"

namespace canterel {

// Gives each line its text: every syllable with LineEnd closes a line, and all syllables of
// that line (from the one after the previous LineEnd) get the joined Text as LineText.
// Syllables after the last LineEnd keep theirs.
void GiveLineTexts(SyllableArray& syllables);

} // namespace canterel
