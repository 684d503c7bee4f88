#include "display/LyricLineSpans.h"

#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"

#include <algorithm>

namespace canterel {

void LyricLineSpans::forget() {
    found_.fill(Span{});
    sungLine_ = Span{};
    sungTo_ = 0;
    sung_.clear();
    lyrics_ = &Syllables.Elements();
    count_ = Syllables.UpperBound();
}

void LyricLineSpans::checkLyrics() {
    if (lyrics_ != &Syllables.Elements() || count_ != Syllables.UpperBound()) forget();
}

// A line found before still ends where it did; a line end put inside it comes with new lyrics,
// which the window is told of.
bool LyricLineSpans::holds(const Span& span, int index) const {
    const int n = Syllables.UpperBound();
    return span.first <= index && index <= span.last && span.last <= n &&
           (span.first == 1 || Syllables[span.first - 1].LineEnd) &&
           (span.last == n || Syllables[span.last].LineEnd);
}

LyricLineSpans::Span LyricLineSpans::lineOf(int index) {
    checkLyrics();
    for (const Span& span : found_)
        if (holds(span, index)) return span;
    const int n = Syllables.UpperBound();
    Span line{index, index};
    while (line.first > 1 && !Syllables[line.first - 1].LineEnd) {
        --line.first;
        ++visited_;
    }
    while (line.last < n && !Syllables[line.last].LineEnd) {
        ++line.last;
        ++visited_;
    }
    found_[nextSlot_] = line;
    nextSlot_ = (nextSlot_ + 1) % found_.size();
    return line;
}

const QString& LyricLineSpans::sungPart(int index) {
    const Span line = lineOf(index);
    const bool onward =
        line.first == sungLine_.first && line.last == sungLine_.last && sungTo_ <= index;
    if (!onward) {
        sungLine_ = line;
        sungTo_ = line.first - 1;
        sung_.clear();
    }
    // Only what is measured is joined: a syllable may be millions of characters.
    for (; sungTo_ < index; ++sungTo_) {
        ++visited_;
        const QString& text = Syllables[sungTo_ + 1].Text;
        const qsizetype room = MostMeasuredCharacters - sung_.size();
        if (room > 0) sung_ += QStringView(text).first(std::min(text.size(), room));
    }
    return sung_;
}

} // namespace canterel
