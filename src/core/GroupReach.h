#pragma once

#include <QRect>
#include <optional>
#include <vector>

namespace canterel {

// The frames of the player's group in screen pixels: the player, the playlist and the controls
// window; a window with no place to go by has none.
struct GroupFrames {
    std::optional<QRect> player, list, controls;
    bool operator==(const GroupFrames&) const = default;
};

// The group's places for a start on screens whose work areas are `areas`. A place within reach
// (WindowReach.h) is kept as it is: the screens may be other than those it was left on, and a
// window the user cannot get at is brought back. A player out of reach goes onto the work area
// nearest to it by as little as it takes, and the windows docked to it (DockedToPlayer) go by the
// same step, so that they stay docked; where the group is larger than the area, the player alone
// decides the step along that side. A window still out of reach then goes onto its own nearest
// work area.
GroupFrames BroughtWithinReach(GroupFrames saved, const std::vector<QRect>& areas);

} // namespace canterel
