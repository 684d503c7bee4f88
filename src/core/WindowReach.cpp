#include "core/WindowReach.h"

#include <algorithm>

namespace canterel {

namespace {

// The band along a window's top in which a drag may take it, and the least square of that band
// that must lie on the screen for the pointer to get hold of it.
constexpr int TopBand = 16;
constexpr int LeastHold = 8;

bool heldOn(const QRect& frame, const QRect& screen) {
    if (frame.width() > screen.width() || frame.height() > screen.height()) return false;
    const QRect band(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), TopBand)));
    const QRect held = band & screen;
    return held.width() >= std::min(band.width(), LeastHold) &&
           held.height() >= std::min(band.height(), LeastHold);
}

} // namespace

bool WithinReach(const QRect& frame, const std::vector<QRect>& screens) {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QRect& screen) { return heldOn(frame, screen); });
}

QRect KeptOnArea(QRect frame, const QRect& area) {
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

} // namespace canterel
