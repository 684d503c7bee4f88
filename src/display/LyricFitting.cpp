// Fitting the karaoke text to the window, and moving the lines on without a syllable.
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "lyrics/WidestLine.h"
#include "lyrics/LyricsModel.h"
#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

// Room beside the widest line: a fitted line ends between these two margins.
constexpr int TextPadding = 16;
constexpr int WideMargin = 40;
constexpr int NarrowMargin = 30;
// Font sizes the fitting may reach, in points; a line that cannot fit ends at the smallest.
constexpr int SmallestFontSize = 1;
constexpr int LargestFontSize = 500;

void SetSize(int points) {
    KaraokeFont.setPointSize(points);
}

// The first size from `low` to `high` at which `passes` holds, `high` + 1 when it holds at none.
// A wider size never makes a text narrower, so the sizes are halved rather than walked one by
// one. Each size measured loads the font at that size, so the search starts at `guess` and
// strides away from it, doubling, until it passes the first size: a good guess costs two
// measurements.
template <class Passes> int FirstSizeWhere(int low, int high, int guess, Passes passes) {
    int first = high + 1;
    const auto probe = [&](int size) {
        SetSize(size);
        const bool held = passes();
        if (held) {
            first = size;
            high = size - 1;
        } else {
            low = size + 1;
        }
        return held;
    };
    if (low <= high) {
        int at = std::clamp(guess, low, high);
        const bool held = probe(at);
        for (int stride = 1; low <= high; stride *= 2) {
            at = held ? std::max(low, at - stride) : std::min(high, at + stride);
            if (probe(at) != held) break;
        }
    }
    while (low <= high)
        probe(low + (high - low) / 2);
    return first;
}

// The size at which a text `width` wide at `size` would be `target` wide.
int ProportionalSize(int size, int width, int target) {
    return width > 0 ? static_cast<int>(std::lround(double(size) * target / width)) : size;
}

} // namespace

void Lyric::FitLyrics() {
    const int preferred = Theme ? Theme->LyricsFontSize() : KaraokeFont.pointSize();
    if (WidestLine.isEmpty()) {
        SetSize(preferred);
        setFont(KaraokeFont);
        return;
    }
    FitQuestion question{
        MeasuredPart(WidestLine) +
            (Theme && Theme->LyricsShowBall() ? QStringLiteral("oo") : QString()),
        KaraokeFont, size(), Theme && Theme->DisplayMode() == 3};
    // Every clock tick before the first line is drawn asks again: the same question has the
    // same answer, found without measuring.
    if (!lastFit_ || !(lastFit_->question == question)) {
        std::optional<int> answer = fittedSize(question);
        lastFit_ = FitAnswer{std::move(question), answer};
    }
    if (!lastFit_->size) return;
    SetSize(*lastFit_->size);
    setFont(KaraokeFont);
}

int Lyric::fittedWidth(const QString& text) {
    fittedCharacters_ += text.size();
    return TextWidth(text);
}

// The size the text of `question` fits at, from the font's size; none when it lies in the
// width band already.
std::optional<int> Lyric::fittedSize(const FitQuestion& question) {
    const QString& s = question.text;
    const int scaleWidth = question.area.width();
    const int first = fittedWidth(s) + TextPadding;
    if (first > scaleWidth - WideMargin && first < scaleWidth - NarrowMargin) return std::nullopt;
    int size = KaraokeFont.pointSize();
    // Too wide: the largest smaller size narrower than the band's top, else the smallest.
    if (first > scaleWidth && size > SmallestFontSize) {
        const int guess =
            ProportionalSize(size, first - TextPadding, scaleWidth - NarrowMargin - TextPadding);
        const int tooWide = FirstSizeWhere(SmallestFontSize, size - 1, guess, [&] {
            return fittedWidth(s) + TextPadding >= scaleWidth - NarrowMargin;
        });
        size = std::max(SmallestFontSize, tooWide - 1);
    }
    // Too narrow: the first larger size past the band's bottom, else the largest.
    if (first < scaleWidth - WideMargin && size < LargestFontSize) {
        const int guess =
            ProportionalSize(size, first - TextPadding, scaleWidth - WideMargin - TextPadding);
        size = std::min(LargestFontSize, FirstSizeWhere(size + 1, LargestFontSize, guess, [&] {
                            return fittedWidth(s) + TextPadding > scaleWidth - WideMargin;
                        }));
    }
    SetSize(size);
    const int height = question.area.height();
    const int limit = static_cast<int>(
        platform::RoundHalfEven(question.threeLines ? (height - 139) / 3.0 : (height - 132) / 2.0));
    while (size > SmallestFontSize && TextHeight() > limit)
        SetSize(--size);
    return size;
}

void Lyric::FadeLyrics(int skip) {
    if (skip == 1) return;
    Fading = true;
    const Strip strip = placeStrip(2);
    newTextSurface(strip, false);
    LyricLines& l = lines_;
    if ((Theme ? Theme->DisplayMode() : 1) == 0) {
        if (!l.NextLine.isEmpty()) {
            const int y = static_cast<int>(platform::RoundHalfEven(LineHeight() / 2.0));
            const int x = centredX(l.NextLine, false);
            DrawOutlinedText(l.NextLine, x, y);
            drawRowText(l.NextLine, x, y, colors_.Text);
        }
        l.CurrentLine = l.NextLine;
    } else {
        QString afterNext;
        for (int j = l.NextLineStart; j >= 1 && j < Syllables.UpperBound(); ++j) {
            if (!Syllables[j].LineEnd) continue;
            afterNext = MeasuredPart(Syllables[j + 1].LineText);
            l.NextLineStart = j + 1;
            break;
        }
        const QString rows[] = {l.NextLine, afterNext};
        for (int r = 0; r < 2; ++r) {
            if (rows[r].isEmpty()) continue;
            const int x = centredX(rows[r], false);
            DrawOutlinedText(rows[r], x, r * LineHeight());
            drawRowText(rows[r], x, r * LineHeight(), colors_.Text);
        }
        l.CurrentLine = l.NextLine;
        l.NextLine = afterNext;
    }
    l.SungPart.clear();
    Fading = false;
}

} // namespace canterel
