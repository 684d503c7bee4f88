#include "core/GroupReach.h"

#include "core/WindowDocking.h"
#include "core/WindowReach.h"

#include <algorithm>

namespace canterel {

namespace {

// How far a window's centre lies from an area, squared: 0 on it.
qint64 distanceSquared(const QRect& frame, const QRect& area) {
    const QPoint centre = frame.center();
    const qint64 x = std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
    const qint64 y = std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
    return x * x + y * y;
}

const QRect& nearestArea(const QRect& frame, const std::vector<QRect>& areas) {
    return *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
        return distanceSquared(frame, a) < distanceSquared(frame, b);
    });
}

// The start on the line from `areaStart`, `areaSize` long, nearest to `start` for a span of
// `size`; one longer than the line starts where the line does.
int keptOnLine(int start, int size, int areaStart, int areaSize) {
    return std::max(areaStart, std::min(start, areaStart + areaSize - size));
}

// The step along one side that brings the group's span onto the area's, or the player's alone
// where the group is longer than the area.
int stepOnLine(int groupStart, int groupSize, int playerStart, int playerSize, int areaStart,
               int areaSize) {
    if (groupSize <= areaSize)
        return keptOnLine(groupStart, groupSize, areaStart, areaSize) - groupStart;
    return keptOnLine(playerStart, playerSize, areaStart, areaSize) - playerStart;
}

// A window with no frame touches nothing: it stands where no edge can meet it.
DockRect dockRect(const std::optional<QRect>& frame) {
    constexpr qint32 Nowhere = -(1 << 30);
    return frame ? ToDockRect(*frame) : DockRect{Nowhere, Nowhere, Nowhere, Nowhere};
}

void bringGroupOnto(GroupFrames& group, const QRect& area) {
    const QRect player = *group.player;
    const DockedWindows docked =
        DockedToPlayer(ToDockRect(player), dockRect(group.list), dockRect(group.controls));
    QRect span = player;
    if (docked.list) span |= *group.list;
    if (docked.controls) span |= *group.controls;
    const QPoint step(stepOnLine(span.left(), span.width(), player.left(), player.width(),
                                 area.left(), area.width()),
                      stepOnLine(span.top(), span.height(), player.top(), player.height(),
                                 area.top(), area.height()));
    group.player->translate(step);
    if (docked.list) group.list->translate(step);
    if (docked.controls) group.controls->translate(step);
}

void keepWithinReach(std::optional<QRect>& frame, const std::vector<QRect>& areas) {
    if (frame && !WithinReach(*frame, areas))
        *frame = KeptOnArea(*frame, nearestArea(*frame, areas));
}

} // namespace

GroupFrames BroughtWithinReach(GroupFrames saved, const std::vector<QRect>& areas) {
    if (areas.empty()) return saved;
    if (saved.player && !WithinReach(*saved.player, areas))
        bringGroupOnto(saved, nearestArea(*saved.player, areas));
    for (std::optional<QRect>* frame : {&saved.player, &saved.list, &saved.controls})
        keepWithinReach(*frame, areas);
    return saved;
}

} // namespace canterel
