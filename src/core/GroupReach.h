#pragma once

#include <QRect>
#include <optional>
#include <vector>

namespace canterel {

// The frames of the program's saved layout in screen pixels: the player, the playlist, the
// controls window and the karaoke window; a window with no place to go by has none.
struct GroupFrames {
    std::optional<QRect> player, list, controls, karaoke;
    bool operator==(const GroupFrames&) const = default;
};

// The layout's places for a start on screens whose work areas are `areas`. A layout wholly within
// reach (WindowReach.h) is kept as it is: the screens may be other than those it was left on, and
// only a window the user cannot get at is brought back. The player and the windows docked to it
// (DockedToPlayer) move as one when any of them is out of reach, so that they stay docked; a
// group that fits on no work area whole leaves its last docked windows to come on alone. Each
// other window out of reach comes on alone. A window that comes on goes to the place nearest to
// where it was left where it covers none of the other windows; where no area has room for that,
// the place that covers the least of the player, then the least of the others.
GroupFrames BroughtWithinReach(GroupFrames saved, const std::vector<QRect>& areas);

} // namespace canterel
