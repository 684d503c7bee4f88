/*
 * Checks drawing on surfaces and copying between them by reading single pixels back through at(),
 * which masks off the alpha byte so that colours compare as plain RGB. Rectangles are given as
 * left, top, right, bottom with the last two exclusive, and an all-zero one stands for the whole
 * surface. Calls that cannot be carried out return false and must leave the target as it was.
 */
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>
#include <set>

using namespace canterel::platform::gfx;

namespace {

QRgb at(const Surface& s, int x, int y) {
    return s.image().pixel(x, y) & 0xffffff;
}

} // namespace

TEST(Surface, AllZeroRectangleMeansTheWholeSurface) {
    Surface source(4, 3), target(4, 3);
    source.fill(0x112233);
    EXPECT_TRUE(target.blt({}, source, {}));
    EXPECT_EQ(at(target, 3, 2), 0x112233u);
}

// A surface of a full-screen frame's size (its pixels in memory of its own) is drawn, shared and
// given back as a small one is.
TEST(Surface, AFrameSizedSurfaceIsDrawnSharedAndFreedAsASmallOne) {
    Surface frame(1920, 1080);
    EXPECT_EQ(at(frame, 1919, 1079), 0u);
    frame.reset(1920, 1080, 0x123456);
    Surface drawnOn = frame; // shares the pixels until one of them is drawn on
    // Drawing must give drawnOn pixels of its own first, or the change would show in frame too.
    drawnOn.fill(0x654321, {0, 0, 10, 10});
    EXPECT_EQ(at(frame, 5, 5), 0x123456u);
    EXPECT_EQ(at(drawnOn, 5, 5), 0x654321u);
    Surface copy(1920, 1080);
    EXPECT_TRUE(copy.blt({}, frame, {}));
    const Surface kept = frame;
    frame = Surface(); // the last holder of the pixels gives them back, not the first
    EXPECT_EQ(at(kept, 1919, 1079), 0x123456u);
    EXPECT_EQ(at(copy, 960, 540), 0x123456u);
    copy.reset(3000, 2000, 0xabcdef);
    EXPECT_EQ(at(copy, 2999, 1999), 0xabcdefu);
}

TEST(Surface, RefusedRectanglesDrawNothing) {
    Surface source(4, 4), target(4, 4);
    source.fill(0xffffff);
    // On a 4 by 4 surface these are, in order: right edge 5 past the width, left edge below 0,
    // right before left, no width, and bottom before top. Each is tried as destination, as source
    // and as fill area.
    const BlitRect bad[] = {{0, 0, 5, 4}, {-1, 0, 2, 2}, {2, 0, 1, 2}, {1, 1, 1, 3}, {0, 3, 4, 2}};
    for (const BlitRect& r : bad) {
        EXPECT_FALSE(target.blt(r, source, {}));
        EXPECT_FALSE(target.blt({0, 0, 1, 1}, source, r));
        EXPECT_FALSE(target.fill(0xff0000, r));
    }
    EXPECT_EQ(at(target, 0, 0), 0u);
    EXPECT_FALSE(Surface().fill(0));
}

// Two source pixels over four columns: columns 0 and 1 take the first, 2 and 3 the second, and the
// single source row fills both target rows. Neither colour may be blended.
TEST(Surface, StretchTakesTheNearestSourcePixel) {
    Surface source(2, 1), target(4, 2);
    source.fill(0x0000ff, {0, 0, 1, 1});
    source.fill(0x00ff00, {1, 0, 2, 1});
    ASSERT_TRUE(target.blt({}, source, {}));
    EXPECT_EQ(at(target, 0, 0), 0x0000ffu);
    EXPECT_EQ(at(target, 1, 1), 0x0000ffu);
    EXPECT_EQ(at(target, 2, 0), 0x00ff00u);
    EXPECT_EQ(at(target, 3, 1), 0x00ff00u);
}

TEST(Surface, SourceKeyLeavesThoseColoursOut) {
    const QRgb key = qRgb(0, 0, 1); // the text surfaces' key colour
    Surface text(3, 1), back(3, 1);
    back.fill(0x445566);
    text.fill(key);
    text.fill(0xffffff, {1, 0, 2, 1});
    text.setColorKey(key);
    ASSERT_TRUE(back.blt({}, text, {}, Surface::Blit::KeySource));
    EXPECT_EQ(at(back, 0, 0), 0x445566u);
    EXPECT_EQ(at(back, 1, 0), 0xffffffu);
    // Without KeySource the key set on the source has no effect, and its pixels are copied like
    // the others.
    ASSERT_TRUE(back.blt({}, text, {}));
    EXPECT_EQ(at(back, 0, 0), key & 0xffffff);
}

// The pixels 1, 2, 3, 4 move one to the right and become 1, 1, 2, 3. Copying in place from left to
// right would read pixels already overwritten and give 1, 1, 1, 1.
TEST(Surface, BlitWithinOneSurfaceReadsTheOldPicture) {
    Surface s(4, 1);
    for (int x = 0; x < 4; ++x)
        s.fill(QRgb(x + 1), {x, 0, x + 1, 1});
    ASSERT_TRUE(s.blt({1, 0, 4, 1}, s, {0, 0, 3, 1}));
    EXPECT_EQ(at(s, 1, 0), 1u);
    EXPECT_EQ(at(s, 2, 0), 2u);
    EXPECT_EQ(at(s, 3, 0), 3u);
}

TEST(Surface, RefusedBlitLeavesTheDestinationByteIdentical) {
    Surface source(4, 4), target(6, 5);
    source.fill(0xffffff);
    target.fill(0x102030, {1, 1, 3, 4});
    const QImage before = target.image().copy();
    // On a 6 by 5 target: no width, right before left, right edge 7 past 6, and bottom edge 6 past
    // 5. The last two overlap the target in part, so they must be refused whole and not clipped.
    const BlitRect refused[] = {{2, 2, 2, 4}, {3, 1, 1, 3}, {4, 0, 7, 2}, {0, 0, 6, 6}};
    for (const BlitRect& r : refused)
        EXPECT_FALSE(target.blt(r, source, {}));
    EXPECT_EQ(target.image(), before);
}

TEST(Surface, TheKeySkipsExactlyRgb001AlsoWhenStretched) {
    Surface text(2, 1), back(4, 2);
    back.fill(0x808080);
    text.fill(qRgb(0, 0, 1), {0, 0, 1, 1});
    text.fill(qRgb(0, 0, 2), {1, 0, 2, 1}); // one step away from the key: drawn
    text.setColorKey(qRgb(0, 0, 1));
    ASSERT_TRUE(back.blt({}, text, {}, Surface::Blit::KeySource));
    EXPECT_EQ(at(back, 0, 0), 0x808080u);
    EXPECT_EQ(at(back, 1, 1), 0x808080u);
    EXPECT_EQ(at(back, 2, 0), 0x000002u);
    EXPECT_EQ(at(back, 3, 1), 0x000002u);
}

TEST(Surface, NewSurfacesAreBlackAndShapesStayInside) {
    Surface s(10, 8);
    EXPECT_EQ(at(s, 9, 7), 0u);
    // Shapes are clipped where blits are refused: of this box only columns 0 to 2 of rows 0 and 1
    // lie on the surface, so (3, 1) stays black.
    s.drawBox(-5, -5, 3, 2, 0x00ff00);
    EXPECT_EQ(at(s, 0, 0), 0x00ff00u);
    EXPECT_EQ(at(s, 2, 1), 0x00ff00u);
    EXPECT_EQ(at(s, 3, 1), 0u);
    s.drawCircle(9, 7, 6, 0xff0000, 2, 0x0000ff); // reaches past two edges
    EXPECT_EQ(at(s, 9, 7), 0x0000ffu);
}

TEST(Surface, TextOnAKeyedSurfaceHasHardEdges) {
    const QRgb key = qRgb(0, 0, 1);
    Surface s(60, 30);
    s.fill(key);
    s.setColorKey(key);
    QFont font;
    font.setPixelSize(20);
    s.drawText(2, 2, QStringLiteral("Mg"), font, 0xffffff, true); // smooth is refused here
    std::set<QRgb> colours;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            colours.insert(at(s, x, y));
    // A smoothed edge would add colours between key and white. Those would no longer equal the
    // key, so a keyed blit would draw them as a dark fringe around the letters.
    EXPECT_EQ(colours, (std::set<QRgb>{key & 0xffffff, 0xffffffu}));
    // The cell starts at the given corner: nothing above it.
    for (int x = 0; x < s.width(); ++x)
        EXPECT_EQ(at(s, x, 1), key & 0xffffff);
}
