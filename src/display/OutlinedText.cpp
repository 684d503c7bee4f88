// The outline around every lyric and title line: the line, rendered once in the outline colour
// on a keyed stamp, is blitted at every point of a square grid around the place of the text.
#include "core/ThemeClass.h"
#include "display/Lyric.h"

namespace canterel {

namespace {

// The text itself lies 4 pixels into the grid; no stamp starts left of this.
constexpr int TextOffset = 4;
constexpr int LeftmostStamp = 8;

} // namespace

OutlineRange OutlineOffsets(int outlineWidth) {
    if (outlineWidth < 1) return {};
    if (outlineWidth > TextOffset) return {0, 0};
    return {TextOffset - outlineWidth, TextOffset + outlineWidth};
}

// Stamps that reach past the text surface's edges are cut there; one whose left edge would lie
// left of x = 8 is squeezed in from 8 instead.
void Lyric::DrawOutlinedText(const QString& text, int x, int y) {
    const OutlineRange range = OutlineOffsets(Theme ? Theme->LyricsOutlineWidth() : 0);
    if (range.stamps() == 0 || text.isEmpty()) return;
    const int tw = TextWidth(text), th = TextHeight();
    if (tw <= 0 || th <= 0) return;
    Surface stamp(tw, th);
    stamp.setColorKey(WinRgb(TextColorKey));
    stamp.fill(WinRgb(TextColorKey));
    stamp.drawText(0, 0, text, KaraokeFont, WinRgb(colors_.Outline[0]));
    for (int i = range.first; i <= range.last; ++i) {
        for (int j = range.first; j <= range.last; ++j) {
            BlitRect dest{x + i, y + j, x + i + tw, y + j + th};
            if (dest.left < LeftmostStamp) dest.left = LeftmostStamp;
            TextSurface.bltClipped(dest, stamp, {}, Surface::Blit::KeySource);
        }
    }
}

} // namespace canterel
