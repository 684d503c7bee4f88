// The outline around every lyric and title line: the line in the outline colour stamped at
// every point of a square grid around the place of the text.
#include "settings/ThemeClass.h"
#include "display/Lyric.h"

#include <algorithm>

namespace canterel {

namespace {

// The text itself lies 4 pixels into the grid; no stamp starts left of this.
constexpr int TextOffset = 4;
constexpr int LeftmostStamp = 8;
// Covers kept for the lines last drawn: the rows on screen, their outlines and a few before.
constexpr size_t KeptCovers = 16;

} // namespace

OutlineRange OutlineOffsets(int outlineWidth) {
    if (outlineWidth < 1) return {};
    if (outlineWidth > TextOffset) return {0, 0};
    return {TextOffset - outlineWidth, TextOffset + outlineWidth};
}

// Stamps that reach past the text surface's edges are cut there; one whose left edge would lie
// left of x = 8 is squeezed in from 8 instead. The stamps that stand whole are filled from the
// line's outline, worked out once while the line stays on screen.
void Lyric::DrawOutlinedText(const QString& text, int x, int y) {
    const OutlineRange range = OutlineOffsets(Theme ? Theme->LyricsOutlineWidth() : 0);
    if (range.stamps() == 0 || text.isEmpty()) return;
    const int tw = TextWidth(text), th = TextHeight();
    if (tw <= 0 || th <= 0) return;
    const QRgb colour = WinRgb(colors_.Outline[0]);
    if (colour == WinRgb(TextColorKey)) return; // a stamp all in its key colour leaves nothing
    const OutlineRange whole{std::max(range.first, LeftmostStamp - x), range.last};
    if (whole.stamps() > 0)
        coverOf({text, KaraokeFont, whole, range, false, {}, {}}).paint(TextSurface, x, y, colour);
    if (whole.first == range.first) return;
    Surface stamp(tw, th);
    stamp.setColorKey(WinRgb(TextColorKey));
    stamp.fill(WinRgb(TextColorKey));
    stamp.drawText(0, 0, text, KaraokeFont, colour);
    for (int i = range.first; i < std::min(whole.first, range.last + 1); ++i) {
        for (int j = range.first; j <= range.last; ++j) {
            const BlitRect dest{LeftmostStamp, y + j, x + i + tw, y + j + th};
            TextSurface.bltClipped(dest, stamp, {}, Surface::Blit::KeySource);
        }
    }
}

const LineCover& Lyric::coverOf(LineCover::Key key) {
    const auto found = std::find_if(covers_.begin(), covers_.end(),
                                    [&](const LineCover& cover) { return cover.key() == key; });
    if (found != covers_.end()) {
        std::rotate(found, found + 1, covers_.end());
        return covers_.back();
    }
    if (covers_.size() >= KeptCovers) covers_.erase(covers_.begin());
    stripPages_.Wait();
    return covers_.emplace_back(std::move(key), coverScratch_);
}

} // namespace canterel
