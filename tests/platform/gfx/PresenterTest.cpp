/*
 * Checks that presenting a picture leaves exactly that picture on the screen and that resizing
 * blanks it, reading the pixels back through at(). The first test runs its cases in order on one
 * presenter and one picture, so each case starts from the state the one before it left. The second
 * whitens the screen before each resize, so that black can only come from the resize.
 */
#include "platform/gfx/Presenter.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace canterel::platform::gfx;

namespace {

QRgb at(const Presenter& p, int x, int y) {
    return p.screen().image().pixel(x, y) & 0xffffff;
}

Surface Filled(int width, int height, QRgb colour) {
    Surface s(width, height);
    s.fill(colour);
    return s;
}

} // namespace

// The same picture presented again is not copied again; whatever was written since, on the
// screen or in the picture, is.
TEST(Presenter, ThePictureOnScreenIsTheLastPresentedWhateverWasWrittenBetween) {
    std::vector<QRect> repaints;
    Presenter presenter([&](const QRect& r) { repaints.push_back(r); });
    presenter.resize(4, 3);
    Surface picture = Filled(4, 3, 0x112233);
    const Surface strip = Filled(4, 1, 0xaabbcc);
    const struct {
        const char* step;
        std::function<void()> between;
        QRgb expected;
    } cases[] = {
        {"again, nothing between", [] {}, 0x112233},
        {"a strip presented over it", [&] { presenter.present({0, 1, 4, 2}, strip); }, 0x112233},
        {"the picture drawn on", [&] { picture.fill(0x445566); }, 0x445566},
        {"a shared copy drawn on", [&] { Surface copy = picture; copy.fill(0x778899); }, 0x445566},
        {"the screen cleared at the same size", [&] { presenter.resize(4, 3); }, 0x445566},
    };
    ASSERT_TRUE(presenter.present({}, picture));
    for (const auto& c : cases) {
        c.between();
        // Drops whatever the step itself reported, so that the count below is for the last present
        // alone.
        repaints.clear();
        ASSERT_TRUE(presenter.present({}, picture)) << c.step;
        // The strip covered row 1 only, its bottom edge 2 being exclusive: (0, 1) would show a
        // strip left in place, while (3, 2) lies outside it.
        EXPECT_EQ(at(presenter, 0, 1), c.expected) << c.step;
        EXPECT_EQ(at(presenter, 3, 2), c.expected) << c.step;
        ASSERT_EQ(repaints.size(), 1u) << c.step;
        EXPECT_EQ(repaints[0], QRect(0, 0, 4, 3)) << c.step;
    }
}

TEST(Presenter, ResizingClearsToBlackAtAnySize) {
    Presenter presenter;
    presenter.resize(5, 4);
    // The same size, a new size, then the same size again.
    for (const QSize size : {QSize(5, 4), QSize(7, 2), QSize(7, 2)}) {
        ASSERT_TRUE(presenter.present({}, Filled(5, 4, 0xffffff)));
        presenter.resize(size.width(), size.height());
        EXPECT_EQ(presenter.screen().image().size(), size);
        EXPECT_EQ(at(presenter, 0, 0), 0u);
        EXPECT_EQ(at(presenter, size.width() - 1, size.height() - 1), 0u);
    }
}
