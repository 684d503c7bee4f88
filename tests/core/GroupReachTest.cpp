// The player's group at a start on screens other than those it was left on.
#include "core/GroupReach.h"

#include <gtest/gtest.h>
#include <ostream>

namespace canterel {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it stands in
// canterel itself and not in the unnamed namespace below, where that lookup would miss it.
void PrintTo(const GroupFrames& group, std::ostream* out) {
    const auto print = [out](const char* name, const std::optional<QRect>& frame) {
        *out << name << ' ';
        if (!frame) {
            *out << "none ";
            return;
        }
        *out << frame->x() << ',' << frame->y() << ' ' << frame->width() << 'x' << frame->height()
             << ' ';
    };
    print("player", group.player);
    print("list", group.list);
    print("controls", group.controls);
    print("karaoke", group.karaoke);
}

namespace {

// The places in the table follow from these sizes. A playlist docked under the player starts 150
// below the player's top, a window docked beside it 353 across, and player plus playlist stand 150
// + 229 = 379 high.
const QSize Player(353, 150), List(353, 229), Controls(353, 206), Karaoke(376, 379);

QRect player(int x, int y) {
    return {QPoint(x, y), Player};
}
QRect list(int x, int y) {
    return {QPoint(x, y), List};
}
QRect controls(int x, int y) {
    return {QPoint(x, y), Controls};
}
QRect karaoke(int x, int y) {
    return {QPoint(x, y), Karaoke};
}

// A window may hang partly past an edge: at x 1200 on a 1280 wide area the player stays, at 1300
// it moves. A docked window takes the same step even if it was on the screen itself, so the player
// goes from 1300 to 927 and the controls window from 947 to 574, both by 373.
TEST(GroupReach, AGroupOutOfReachComesOntoTheNearestScreenDockedAndAPlaceWithinReachIsKept) {
    // The first row's group is 353 + 353 = 706 wide and 379 high. It moves just far enough to fit:
    // left edge to 1280 - 706 = 574, top to 800 - 379 = 421.
    const QRect laptop(0, 0, 1280, 800);
    // A playlist at y 900 under a player at 700 leaves a gap of 50, so it is not docked and is
    // placed by itself. At the bottom edge it would start at 800 - 229 = 571 and cover the player
    // at 650, so it goes above: 650 - 229 = 421.
    const struct {
        const char* what;
        // Areas need not start at the origin, and with several the nearest one counts. A player at
        // (2500, 900) is 100 below the second screen but 580 right of the first, so its group
        // rises on the second to 800 - 379 = 421.
        std::vector<QRect> areas;
        // Filled in the order player, playlist, controls, karaoke; a window with nullopt has no
        // place before and must have none after. A group too large for the area is split: 360 is
        // less than 379, so the player goes to y 360 - 150 = 210 and the playlist beside it, to x
        // 100 + 353 = 453 and y 360 - 229 = 131.
        GroupFrames saved, placed;
    } cases[] = {
        {"left on a 1920x1080 screen: the player, the playlist under it, the controls beside it",
         {laptop},
         {player(1500, 700), list(1500, 850), controls(1853, 700), std::nullopt},
         {player(574, 421), list(574, 571), controls(927, 421), std::nullopt}},
        {"within reach though partly past the right edge: kept exactly",
         {laptop},
         {player(1200, 300), list(1200, 450), controls(847, 300), std::nullopt},
         {player(1200, 300), list(1200, 450), controls(847, 300), std::nullopt}},
        {"a docked window within reach goes with the player out of reach",
         {laptop},
         {player(1300, 300), list(1300, 450), controls(947, 300), std::nullopt},
         {player(927, 300), list(927, 450), controls(574, 300), std::nullopt}},
        {"a playlist not docked comes on alone, above the player, not over it",
         {laptop},
         {player(1500, 700), list(1500, 900), std::nullopt, std::nullopt},
         {player(927, 650), list(927, 421), std::nullopt, std::nullopt}},
        {"the player within reach, the playlist docked under it off the bottom: up as one",
         {laptop},
         {player(400, 700), list(400, 850), std::nullopt, std::nullopt},
         {player(400, 421), list(400, 571), std::nullopt, std::nullopt}},
        {"a 1366x768 screen: the player's top on it, the playlist under it off it",
         {QRect(0, 0, 1366, 768)},
         {player(300, 700), list(300, 850), std::nullopt, std::nullopt},
         {player(300, 389), list(300, 539), std::nullopt, std::nullopt}},
        {"a group taller than the area: the player on it, the playlist beside it, not over it",
         {QRect(0, 0, 1024, 360)},
         {player(100, 500), list(100, 650), std::nullopt, std::nullopt},
         {player(100, 210), list(453, 131), std::nullopt, std::nullopt}},
        {"scale 2 on 1920x1080: the controls window left above comes on beside the group",
         {QRect(0, 0, 960, 540)},
         {player(1440, 640), list(1440, 790), controls(1500, 80), std::nullopt},
         {player(607, 161), list(607, 311), controls(254, 80), std::nullopt}},
        {"1024x768: the group and the controls window come on clear of the karaoke window",
         {QRect(0, 0, 1024, 768)},
         {player(1440, 640), list(1440, 790), controls(1500, 80), karaoke(595, 465)},
         {player(671, 86), list(671, 236), controls(318, 80), karaoke(595, 465)}},
        {"a karaoke window out of reach comes on beside the player, not over it",
         {laptop},
         {player(800, 200), list(800, 350), std::nullopt, karaoke(1500, 100)},
         {player(800, 200), list(800, 350), std::nullopt, karaoke(424, 100)}},
        {"no room to set them all apart: the player's group comes on first, then the controls "
         "window clear of it; the karaoke window, last, keeps clear of the player and covers the "
         "least of the others",
         {QRect(0, 0, 800, 450)},
         {player(1500, 700), list(1500, 850), controls(1853, 100), karaoke(2000, 100)},
         {player(447, 71), list(447, 221), controls(94, 100), karaoke(0, 71)}},
        {"the docked group wider than the area: the controls window beside it comes on alone, "
         "above the player",
         {QRect(0, 0, 640, 600)},
         {player(1500, 700), list(1500, 850), controls(1853, 700), std::nullopt},
         {player(287, 221), list(287, 371), controls(287, 15), std::nullopt}},
        {"a karaoke window larger than the screen is cut to it",
         {laptop},
         {std::nullopt, std::nullopt, std::nullopt, QRect(2000, 0, 1500, 900)},
         {std::nullopt, std::nullopt, std::nullopt, QRect(0, 0, 1280, 800)}},
        {"above a panel's work area",
         {QRect(0, 32, 1280, 768)},
         {player(100, -200), list(100, -50), std::nullopt, std::nullopt},
         {player(100, 32), list(100, 182), std::nullopt, std::nullopt}},
        {"two screens: onto the one nearest the player",
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)},
         {player(2500, 900), list(2500, 1050), std::nullopt, std::nullopt},
         {player(2500, 421), list(2500, 571), std::nullopt, std::nullopt}},
        {"two screens: a place within reach on the second is kept",
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)},
         {player(2500, 500), list(2500, 650), controls(2853, 500), karaoke(2000, 300)},
         {player(2500, 500), list(2500, 650), controls(2853, 500), karaoke(2000, 300)}},
        {"without a player's place the others come on alone",
         {laptop},
         {std::nullopt, list(1500, 850), controls(-900, 100), std::nullopt},
         {std::nullopt, list(927, 571), controls(0, 100), std::nullopt}},
        {"no screen at all: nothing moves",
         {},
         {player(1500, 700), list(1500, 850), std::nullopt, std::nullopt},
         {player(1500, 700), list(1500, 850), std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BroughtWithinReach(c.saved, c.areas), c.placed) << c.what;
}

} // namespace
} // namespace canterel
