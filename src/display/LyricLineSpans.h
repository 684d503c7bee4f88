#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace canterel {

// Where the lines of `Syllables` begin and end, and what of the current line is sung, found once
// for each line rather than at every syllable: a song may sing a line of a hundred thousand
// syllables, one every few milliseconds. A line runs from the syllable after a line end to the
// next line end, or to the song's last syllable.
class LyricLineSpans {
public:
    struct Span {
        int first = 0;
        int last = -1;
    };
    // The line that holds syllable `index` (1 to the upper bound of Syllables).
    Span lineOf(int index);
    // The line's syllables from its first up to and including `index`, joined as far as they are
    // measured. The next syllable of the same line is added to what was joined before.
    const QString& sungPart(int index);
    // The lyrics changed: nothing found so far holds.
    void forget();
    // How many syllables the searches have looked at.
    qint64 visited() const { return visited_; }

private:
    // The lines found hold for the lyrics as they are now; when not, they are forgotten.
    void checkLyrics();
    bool holds(const Span& span, int index) const;

    std::array<Span, 4> found_{}; // the last lines found, the oldest replaced first
    size_t nextSlot_ = 0;
    const void* lyrics_ = nullptr; // the syllables the lines were found in, and how many
    int count_ = -1;
    Span sungLine_;
    int sungTo_ = 0;
    QString sung_;
    qint64 visited_ = 0;
};

} // namespace canterel
