/*
 * Keeps the window's picture current: present widens all-zero rectangles to the whole picture,
 * cuts an unstretched frame to the window, copies it with blt unless that very copy is still in
 * place, and then reports the rectangle to repaint. The record of the last copy rests on picture
 * keys, so a later write to either picture makes it stale without a reset.
 */
#include "platform/gfx/Presenter.h"

#include <algorithm>

namespace canterel::platform::gfx {

namespace {

bool SameRect(const BlitRect& a, const BlitRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

bool Presenter::Shown::operator==(const Shown& other) const {
    return SameRect(dest, other.dest) && SameRect(from, other.from) && source == other.source &&
           screen == other.screen && mode == other.mode;
}

void Presenter::resize(int width, int height) {
    screen_.reset(std::max(0, width), std::max(0, height));
}

bool Presenter::present(const BlitRect& destRect, const Surface& source,
                        const BlitRect& sourceRect, Surface::Blit mode) {
    if (screen_.isNull() || source.isNull()) return false;
    BlitRect dest =
        destRect.isWhole() ? BlitRect{0, 0, screen_.width(), screen_.height()} : destRect;
    BlitRect from =
        sourceRect.isWhole() ? BlitRect{0, 0, source.width(), source.height()} : sourceRect;
    // The clipper: a frame as large as its source is cut at the window's edges.
    if (dest.right - dest.left == from.right - from.left &&
        dest.bottom - dest.top == from.bottom - from.top) {
        // In a window 800 wide, 200 columns placed at 700 to 900 give cutRight 100: dest becomes
        // 700 to 800 and from loses its last 100 columns. A frame wholly outside ends up empty or
        // reversed, which blt refuses.
        const int cutLeft = std::max(0, -dest.left), cutTop = std::max(0, -dest.top);
        const int cutRight = std::max(0, dest.right - screen_.width());
        const int cutBottom = std::max(0, dest.bottom - screen_.height());
        dest = {dest.left + cutLeft, dest.top + cutTop, dest.right - cutRight,
                dest.bottom - cutBottom};
        from = {from.left + cutLeft, from.top + cutTop, from.right - cutRight,
                from.bottom - cutBottom};
    }
    const Shown asked{dest, from, source.image().cacheKey(), screen_.image().cacheKey(), mode};
    if (!(shown_ && *shown_ == asked)) {
        if (!screen_.blt(dest, source, from, mode)) return false;
        // The screen's key is read again because the copy has just changed it.
        shown_ = Shown{dest, from, asked.source, screen_.image().cacheKey(), mode};
    }
    if (repaint_)
        repaint_(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top));
    return true;
}

} // namespace canterel::platform::gfx
