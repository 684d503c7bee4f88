#pragma once

#include "lyrics/LyricsModel.h"

namespace canterel {

// What the syllables after the last LineEnd get: their own LineText kept, or the joined Text of
// those syllables (a song whose last line has no break after it).
enum class LastLine { Kept, Joined };

// Gives each line its text: every syllable with LineEnd closes a line, and all syllables of
// that line (from the one after the previous LineEnd) get the joined Text as LineText.
void GiveLineTexts(SyllableArray& syllables, LastLine last = LastLine::Kept);

} // namespace canterel
