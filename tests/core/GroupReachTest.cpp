// The player's group at a start on screens other than those it was left on.
#include "core/GroupReach.h"

#include <gtest/gtest.h>
#include <ostream>

namespace canterel {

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
}

namespace {

const QSize Player(353, 150), List(353, 229), Controls(353, 206);

QRect player(int x, int y) {
    return {QPoint(x, y), Player};
}
QRect list(int x, int y) {
    return {QPoint(x, y), List};
}
QRect controls(int x, int y) {
    return {QPoint(x, y), Controls};
}

TEST(GroupReach, AGroupOutOfReachComesOntoTheNearestScreenDockedAndAPlaceWithinReachIsKept) {
    const QRect laptop(0, 0, 1280, 800);
    const struct {
        const char* what;
        std::vector<QRect> areas;
        GroupFrames saved, placed;
    } cases[] = {
        {"left on a 1920x1080 screen: the player, the playlist under it, the controls beside it",
         {laptop},
         {player(1500, 700), list(1500, 850), controls(1853, 700)},
         {player(574, 421), list(574, 571), controls(927, 421)}},
        {"within reach though partly past the right edge: kept exactly",
         {laptop},
         {player(1200, 300), list(1200, 450), controls(847, 300)},
         {player(1200, 300), list(1200, 450), controls(847, 300)}},
        {"a docked window within reach goes with the player out of reach",
         {laptop},
         {player(1300, 300), list(1300, 450), controls(947, 300)},
         {player(927, 300), list(927, 450), controls(574, 300)}},
        {"a playlist not docked comes on alone",
         {laptop},
         {player(1500, 700), list(1500, 900), std::nullopt},
         {player(927, 650), list(927, 571), std::nullopt}},
        {"the player within reach stays; the playlist under it, off the bottom, comes up",
         {laptop},
         {player(400, 700), list(400, 850), std::nullopt},
         {player(400, 700), list(400, 571), std::nullopt}},
        {"a group taller than the area: the player on it, then the playlist",
         {QRect(0, 0, 1024, 360)},
         {player(100, 500), list(100, 650), std::nullopt},
         {player(100, 210), list(100, 131), std::nullopt}},
        {"above a panel's work area",
         {QRect(0, 32, 1280, 768)},
         {player(100, -200), list(100, -50), std::nullopt},
         {player(100, 32), list(100, 182), std::nullopt}},
        {"two screens: onto the one nearest the player",
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)},
         {player(2500, 900), list(2500, 1050), std::nullopt},
         {player(2500, 421), list(2500, 571), std::nullopt}},
        {"two screens: a place within reach on the second is kept",
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)},
         {player(2500, 500), list(2500, 650), controls(2853, 500)},
         {player(2500, 500), list(2500, 650), controls(2853, 500)}},
        {"without a player's place the others come on alone",
         {laptop},
         {std::nullopt, list(1500, 850), controls(-900, 100)},
         {std::nullopt, list(927, 571), controls(0, 100)}},
        {"no screen at all: nothing moves",
         {},
         {player(1500, 700), list(1500, 850), std::nullopt},
         {player(1500, 700), list(1500, 850), std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BroughtWithinReach(c.saved, c.areas), c.placed) << c.what;
}

} // namespace
} // namespace canterel
