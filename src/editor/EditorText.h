#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>
#include <vector>

namespace canterel {

// Free text split into word rows: one syllable per word of each CR LF separated line, each word
// but a line's last followed by one space, the last marked as the line's end, untimed, the line as
// typed as its line text. "[" and "]" are dropped: they would end a syllable in a saved lyrics
// block.
struct SplitResult {
    std::vector<Syllable> syllables;
    QString widest; // the longest line by characters, the first of equals; `widest` passed in
                    // when no line is longer
};
SplitResult SplitText(const QString& text, const QString& widest);

// The working list back as free text: each syllable's text, CR LF after a line's last one; a
// syllable without text stands for a line break, and so does a run of them: more would be blank
// lines, which split back to nothing and each cost the text box a block (a file of two million
// empty fields took the editor most of a gigabyte).
QString MergeText(const SyllableArray& syllables);

} // namespace canterel
