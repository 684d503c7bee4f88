#include "player/FirstStartPlace.h"

#include "display/KaraokeBounds.h"
#include "editor/FirstPlace.h"

#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

// The player's left of a first start lies this many twips right of the centred place.
constexpr double RightOfMiddleTwips = 2820;

// A start on the line from `areaStart` to `areaEnd` (both inside) for a span of `size`, as
// near `start` as keeps the span on the line; a span longer than the line starts where it does.
int keptOnLine(int start, int size, int areaStart, int areaEnd) {
    return std::max(areaStart, std::min(start, areaEnd + 1 - size));
}

// The player's left (or top) keeping the group's span, which begins `before` ahead of the
// player and is `size` long, on the line; else the player alone.
int keptWithGroup(int player, int before, int size, int playerSize, int areaStart, int areaEnd) {
    if (size <= areaEnd - areaStart + 1)
        return keptOnLine(player - before, size, areaStart, areaEnd) + before;
    return keptOnLine(player, playerSize, areaStart, areaEnd);
}

bool editorFindsRoom(QPoint player, const QRect& area, const FirstStartGroup& group) {
    if (group.editorLeast.isEmpty()) return true;
    std::vector<QRect> controls;
    for (const QRect& control : group.controls)
        controls.push_back(control.translated(player));
    const QRect editor = FirstPlace(group.editorLeast, group.editorLeast, area,
                                    QRect(player, group.player), controls);
    return std::none_of(controls.begin(), controls.end(),
                        [&](const QRect& control) { return control.intersects(editor); });
}

} // namespace

QPoint PlayerFirstPlace(const QRect& screen, const QRect& area, const FirstStartGroup& group) {
    const double left =
        (screen.width() - group.player.width()) * TwipsPerPixel / 2.0 + RightOfMiddleTwips;
    const double top = (screen.height() - group.player.height()) * TwipsPerPixel / 2.0;
    QPoint place(screen.left() + int(std::floor(left / TwipsPerPixel)),
                 screen.top() + int(std::floor(top / TwipsPerPixel)));
    if (area.isEmpty()) return place;
    place.setX(keptWithGroup(place.x(), group.karaokeWidth,
                             group.karaokeWidth + group.player.width(), group.player.width(),
                             area.left(), area.right()));
    place.setY(keptWithGroup(place.y(), 0, group.player.height() + group.listHeight,
                             group.player.height(), area.top(), area.bottom()));
    if (editorFindsRoom(place, area, group)) return place;
    const QPoint atTop(place.x(), area.top());
    return editorFindsRoom(atTop, area, group) ? atTop : place;
}

} // namespace canterel
