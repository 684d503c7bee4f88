#include "lyrics/LineTexts.h"

namespace canterel {

void GiveLineTexts(SyllableArray& syllables) {
    int first = 1;
    QString line;
    for (int i = 1; i <= syllables.UpperBound(); ++i) {
        line += syllables[i].Text;
        if (!syllables[i].LineEnd) continue;
        for (int j = first; j <= i; ++j)
            syllables.Writable(j).LineText = line;
        first = i + 1;
        line.clear();
    }
}

} // namespace canterel
