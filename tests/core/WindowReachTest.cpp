// Whether a window's place leaves it within the user's reach on the screens.
#include "core/WindowReach.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(WindowReach, AWindowIsWithinReachWhenThePointerCanTakeItsTopAndItFitsTheScreen) {
    // The two screens stand side by side: the first covers x 0 to 799, the second x 800 to 1823.
    const QRect left(0, 0, 800, 600), right(800, 0, 1024, 768);
    // At least 8 columns and 8 rows at the window's top must be on the screen: a left of 792
    // leaves 800 - 792 = 8 columns, 793 leaves 7, and a left of -345 leaves 353 - 345 = 8. The
    // size limit is inclusive, so 800 by 600 fits and 801 does not.
    const struct {
        const char* what;
        QRect frame;
        bool reached;
    } cases[] = {
        {"wholly on the screen", QRect(100, 200, 353, 200), true},
        {"as large as the screen", QRect(0, 0, 800, 600), true},
        {"its top's last 8 pixels on the right", QRect(792, 100, 353, 200), true},
        {"7 pixels of its top on the right", QRect(793, 100, 353, 200), false},
        {"8 rows of its top at the bottom", QRect(100, 592, 353, 200), true},
        {"7 rows at the bottom", QRect(100, 593, 353, 200), false},
        {"its top above the screen", QRect(100, -9, 353, 200), false},
        {"past the left edge but for 8 pixels", QRect(-345, 100, 353, 200), true},
        {"wider than the screen", QRect(0, 0, 801, 200), false},
        {"taller than the screen", QRect(0, 0, 353, 601), false},
        {"wholly off it", QRect(1530, 1160, 353, 200), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinReach(c.frame, {left}), c.reached) << c.what;
    // The frame runs to x = 1900, past the second screen's end at 1824, yet counts as within
    // reach: its size is compared with the screen's, not its position.
    EXPECT_TRUE(WithinReach(QRect(900, 100, 1000, 700), {left, right})) << "on the larger screen";
    EXPECT_FALSE(WithinReach(QRect(100, 100, 353, 200), {})) << "no screen";
}

TEST(WindowReach, AWindowKeptOnTheAreaMovesByAsLittleAsItTakes) {
    const QRect area(0, 32, 960, 508);
    // The area ends at x = 960 and y = 540, so a 200 high window can start no lower than 340 and a
    // 376 wide one no further right than 584. One that is too tall is moved to the top and cut to
    // the area's 508 rows.
    const struct {
        const char* what;
        QRect frame, kept;
    } cases[] = {
        {"on the area", QRect(491, 340, 353, 200), QRect(491, 340, 353, 200)},
        {"10 pixels below its bottom", QRect(491, 350, 353, 200), QRect(491, 340, 353, 200)},
        {"above its top", QRect(491, 0, 353, 200), QRect(491, 32, 353, 200)},
        {"past its left", QRect(-40, 100, 376, 350), QRect(0, 100, 376, 350)},
        {"past its right", QRect(900, 100, 376, 350), QRect(584, 100, 376, 350)},
        {"taller than the area", QRect(100, 0, 376, 600), QRect(100, 32, 376, 508)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptOnArea(c.frame, area), c.kept) << c.what;
}

} // namespace
} // namespace canterel
