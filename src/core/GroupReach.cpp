#include "core/GroupReach.h"

#include "core/WindowDocking.h"
#include "core/WindowReach.h"

#include <algorithm>
#include <tuple>

namespace canterel {

namespace {

// Windows that move together: the player with the windows docked to it, or one window alone.
struct Unit {
    std::vector<QRect*> frames;
    bool player = false; // the first frame is the player's
};

// A window that has its place, which the windows still to come on keep clear of.
struct Standing {
    QRect frame;
    bool player = false;
};

// A span along one side of the screens: a left and a width, or a top and a height.
struct Line {
    int start = 0, size = 0;
    int end() const { return start + size; }
};
Line across(const QRect& frame) {
    return {frame.x(), frame.width()};
}
Line down(const QRect& frame) {
    return {frame.y(), frame.height()};
}
using Side = Line (*)(const QRect&);

std::vector<QRect> framesOf(const Unit& unit) {
    std::vector<QRect> frames;
    for (const QRect* frame : unit.frames)
        frames.push_back(*frame);
    return frames;
}

QRect spanOf(const std::vector<QRect>& frames) {
    QRect span;
    for (const QRect& frame : frames)
        span |= frame;
    return span;
}

bool withinReach(const Unit& unit, const std::vector<QRect>& areas) {
    return std::all_of(unit.frames.begin(), unit.frames.end(),
                       [&](const QRect* frame) { return WithinReach(*frame, areas); });
}

bool fitsOn(const QRect& span, const QRect& area) {
    return span.width() <= area.width() && span.height() <= area.height();
}

bool fitsSomewhere(const Unit& unit, const std::vector<QRect>& areas) {
    const QRect span = spanOf(framesOf(unit));
    return std::any_of(areas.begin(), areas.end(),
                       [&](const QRect& area) { return fitsOn(span, area); });
}

qint64 covered(const QRect& frame, const QRect& other) {
    const QRect both = frame & other;
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// The steps along one side worth trying for `frames` on `area`: the least that brings them onto
// it, those to either end of it, and those that set one of them against an edge of a window that
// stands. The nearest free place lies at one of them. Only steps that keep them on the area.
std::vector<int> stepsAlong(Side side, const std::vector<QRect>& frames, const QRect& area,
                            const std::vector<Standing>& standing) {
    const Line span = side(spanOf(frames)), room = side(area);
    std::vector<int> steps{std::clamp(span.start, room.start, room.end() - span.size) - span.start,
                           room.start - span.start, room.end() - span.end()};
    for (const QRect& frame : frames) {
        for (const Standing& other : standing) {
            steps.push_back(side(other.frame).start - side(frame).end());
            steps.push_back(side(other.frame).end() - side(frame).start);
        }
    }
    std::erase_if(steps, [&](int step) {
        return span.start + step < room.start || span.end() + step > room.end();
    });
    return steps;
}

// What a place costs: how much of the player it covers (or, for the player, how much of it is
// covered), then how much it covers of the windows in all, then how far it is from where the
// windows were left.
using Cost = std::tuple<qint64, qint64, qint64>;

Cost costOf(const std::vector<QRect>& moved, bool withPlayer, const std::vector<Standing>& standing,
            QPoint step) {
    qint64 ofPlayer = 0, ofAll = 0;
    for (std::size_t index = 0; index < moved.size(); ++index) {
        for (const Standing& other : standing) {
            const qint64 area = covered(moved[index], other.frame);
            ofAll += area;
            if (other.player || (withPlayer && index == 0)) ofPlayer += area;
        }
    }
    return {ofPlayer, ofAll, qint64(step.x()) * step.x() + qint64(step.y()) * step.y()};
}

// Moves the unit's windows to the place of least cost on any of the areas. A window alone that is
// larger than an area is cut to its size there.
void bringOn(Unit& unit, const std::vector<Standing>& standing, const std::vector<QRect>& areas) {
    std::optional<std::pair<Cost, std::vector<QRect>>> best;
    for (const QRect& area : areas) {
        std::vector<QRect> frames = framesOf(unit);
        if (frames.size() == 1) frames[0].setSize(frames[0].size().boundedTo(area.size()));
        if (!fitsOn(spanOf(frames), area)) continue;
        for (const int x : stepsAlong(across, frames, area, standing)) {
            for (const int y : stepsAlong(down, frames, area, standing)) {
                std::vector<QRect> moved = frames;
                for (QRect& frame : moved)
                    frame.translate(x, y);
                const Cost cost = costOf(moved, unit.player, standing, QPoint(x, y));
                if (!best || cost < best->first) best.emplace(cost, std::move(moved));
            }
        }
    }
    if (!best) return;
    for (std::size_t index = 0; index < unit.frames.size(); ++index)
        *unit.frames[index] = best->second[index];
}

void stand(const Unit& unit, std::vector<Standing>& standing) {
    for (std::size_t index = 0; index < unit.frames.size(); ++index)
        standing.push_back({*unit.frames[index], unit.player && index == 0});
}

// A window with no frame touches nothing: it stands where no edge can meet it.
DockRect dockRect(const std::optional<QRect>& frame) {
    constexpr qint32 Nowhere = -(1 << 30);
    return frame ? ToDockRect(*frame) : DockRect{Nowhere, Nowhere, Nowhere, Nowhere};
}

// The player with the windows docked to it first, then each other window alone. A group out of
// reach that fits on no area whole gives up its docked windows from the last.
std::vector<Unit> unitsOf(GroupFrames& layout, const std::vector<QRect>& areas) {
    std::vector<Unit> units;
    if (layout.player) {
        Unit group{{&*layout.player}, true};
        const DockedWindows docked = DockedToPlayer(
            ToDockRect(*layout.player), dockRect(layout.list), dockRect(layout.controls));
        if (docked.list && layout.list) group.frames.push_back(&*layout.list);
        if (docked.controls && layout.controls) group.frames.push_back(&*layout.controls);
        if (!withinReach(group, areas))
            while (group.frames.size() > 1 && !fitsSomewhere(group, areas))
                group.frames.pop_back();
        units.push_back(std::move(group));
    }
    for (std::optional<QRect>* frame : {&layout.list, &layout.controls, &layout.karaoke}) {
        if (!*frame) continue;
        const bool grouped = !units.empty() && std::count(units[0].frames.begin(),
                                                          units[0].frames.end(), &**frame) > 0;
        if (!grouped) units.push_back({{&**frame}, false});
    }
    return units;
}

} // namespace

GroupFrames BroughtWithinReach(GroupFrames saved, const std::vector<QRect>& areas) {
    if (areas.empty()) return saved;
    std::vector<Unit> units = unitsOf(saved, areas);
    std::vector<bool> reached;
    std::vector<Standing> standing;
    for (const Unit& unit : units) {
        reached.push_back(withinReach(unit, areas));
        if (reached.back()) stand(unit, standing);
    }
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (reached[index]) continue;
        bringOn(units[index], standing, areas);
        stand(units[index], standing);
    }
    return saved;
}

} // namespace canterel
