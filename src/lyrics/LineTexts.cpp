/*
 * Joins syllable texts line by line in one pass, going back over a line's syllables once its end
 * is reached.
 */
#include "lyrics/LineTexts.h"

namespace canterel {

namespace {

void giveLine(SyllableArray& syllables, int first, int last, const QString& line) {
    for (int j = first; j <= last; ++j)
        syllables.Writable(j).LineText = line;
}

} // namespace

void GiveLineTexts(SyllableArray& syllables, LastLine last) {
    int first = 1;
    QString line;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        line += syllables[i].Text;
        if (!syllables[i].LineEnd) continue;
        giveLine(syllables, first, i, line);
        first = i + 1;
        line.clear();
    }
    // When the last syllable has LineEnd, first is already past UpperBound and nothing is written.
    if (last == LastLine::Joined) giveLine(syllables, first, syllables.UpperBound(), line);
}

} // namespace canterel
