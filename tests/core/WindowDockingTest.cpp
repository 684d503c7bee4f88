// Snapping a moved or sized window to the work area and the other windows, and which windows a
// player drag takes along.
#include "core/WindowDocking.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

// Takes a size but stores edges: right and bottom are left + width and top + height, so two
// windows that touch share the same edge value.
DockRect rect(qint32 left, qint32 top, qint32 width, qint32 height) {
    return {left, top, left + width, top + height};
}

const DockRect WorkArea = rect(0, 0, 1280, 1000);

// SnappedX and SnappedY live outside the fixture and keep their values between calls, so they are
// cleared before each test; otherwise a snap left by one test would count as still held in the
// next.
class WindowDocking : public ::testing::Test {
protected:
    void SetUp() override { SnappedX = SnappedY = false; }

    // One move step of a window dragged by the point (10, 10) inside it, starting afresh.
    static DockRect moved(DockRect proposed, std::vector<DockRect> targets) {
        const QPoint cursor(proposed.left + 10, proposed.top + 10);
        // The targets and the grab point are handed over here, before SnapRect, which takes no
        // targets itself. SnapRect then changes the local copy in place.
        StartDockMove(proposed, cursor, std::move(targets));
        SnapRect(SnapMode::Moving, proposed, 0, cursor);
        return proposed;
    }
};

TEST_F(WindowDocking, MovingSnapsToTheNearestEdgeCloserThanFifteenPixels) {
    const DockRect other = rect(600, 300, 200, 100);
    struct Case {
        const char* what;
        DockRect proposed;
        std::vector<DockRect> targets;
        DockRect snapped;
    };
    // A distance of 14 snaps and 15 does not. In the nearer-wins row the right edge 400 is 10 from
    // 390 and the left edge 300 is 5 from 295, so the second target wins. In the last-but-one row
    // left to left is 10 and right to right is 5 (200 to 205), yet the left edges decide and the
    // window lands at 110.
    const Case cases[] = {
        {"14 px from the work area's left snaps", rect(14, 500, 100, 50), {WorkArea}, rect(0, 500, 100, 50)},
        {"15 px does not", rect(15, 500, 100, 50), {WorkArea}, rect(15, 500, 100, 50)},
        {"the bottom to the work area's bottom", rect(400, 945, 100, 50), {WorkArea}, rect(400, 950, 100, 50)},
        {"right edge 5 px before another's left, overlapping it",
         rect(495, 320, 100, 50), {WorkArea, other}, rect(500, 320, 100, 50)},
        {"15 px above the other window: no horizontal snap",
         rect(495, 235, 100, 50), {WorkArea, other}, rect(495, 235, 100, 50)},
        {"14 px above it: the right and the bottom edge both snap",
         rect(495, 236, 100, 50), {WorkArea, other}, rect(500, 250, 100, 50)},
        {"10 and 5 px: the nearer wins whatever its index",
         rect(300, 500, 100, 50), {rect(390, 480, 50, 50), rect(0, 470, 295, 100)}, rect(295, 500, 100, 50)},
        {"two at 5 px: the lower index wins",
         rect(300, 500, 100, 50), {rect(405, 480, 50, 50), rect(0, 470, 295, 100)}, rect(305, 500, 100, 50)},
        {"within one target the earlier case wins though a later one is nearer",
         rect(100, 500, 100, 50), {rect(110, 470, 95, 100)}, rect(110, 500, 100, 50)},
        {"the size never changes", rect(3, 7, 321, 123), {WorkArea}, rect(0, 0, 321, 123)},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so the flags are cleared again for each row.
        SnappedX = SnappedY = false;
        EXPECT_EQ(moved(c.proposed, c.targets), c.snapped) << c.what;
    }
}

TEST_F(WindowDocking, ASnappedWindowStaysUntilTheCursorIsFifteenPixelsAway) {
    // Dragged by (10, 10); the left edge snapped to the work area at x = 0.
    DockRect window = rect(8, 500, 100, 50);
    // The cursor (18, 510) is 10 px right of and below the window's corner, and later steps keep
    // that distance.
    StartDockMove(window, {18, 510}, {WorkArea});
    SnapRect(SnapMode::Moving, window, 0, {18, 510});
    ASSERT_EQ(window.left, 0);
    ASSERT_TRUE(SnappedX);
    for (const int cursorX : {20, 24}) { // unsnapped the left would be 10, 14
        // Each step is built from the cursor and not from the snapped place, as a drag would
        // propose it.
        DockRect step = rect(cursorX - 10, 500, 100, 50);
        SnapRect(SnapMode::Moving, step, 0, {cursorX, 510});
        EXPECT_EQ(step.left, 0) << cursorX;
    }
    // Cursor 25 puts the left edge at 15, which is no longer closer than 15 px, so the snap lets
    // go and the flag clears.
    DockRect away = rect(15, 500, 100, 50);
    SnapRect(SnapMode::Moving, away, 0, {25, 510});
    EXPECT_EQ(away.left, 15);
    EXPECT_FALSE(SnappedX);
}

TEST_F(WindowDocking, SizingMovesOnlyTheSidesTheEdgeDrags) {
    // Sizing is tested without StartDockMove, so the targets are put straight into the shared
    // DockRects.
    DockRects = {WorkArea, rect(600, 300, 200, 100)};
    struct Case {
        SizingEdge edge;
        DockRect proposed, snapped;
    };
    // These rectangles are given as left, top, right, bottom, not as sizes. In the first row the
    // right side goes from 595 to 600 and the bottom from 290 to 300, while the left and top stay.
    const Case cases[] = {
        // Bottom right next to the other window's left and top.
        {8, {400, 200, 595, 290}, {400, 200, 600, 300}},
        // The top edge also moves the right side onto a near edge.
        {3, {500, 410, 593, 500}, {500, 400, 600, 500}},
        // The left edge: the left side snaps, the right stays as proposed.
        {1, {4, 500, 300, 600}, {0, 500, 300, 600}},
        // Nothing within 14 px.
        {8, {100, 100, 200, 200}, {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        DockRect r = c.proposed;
        SnapRect(SnapMode::Sizing, r, c.edge, {});
        EXPECT_EQ(r, c.snapped) << c.edge;
    }
}

TEST_F(WindowDocking, DockMoveTakesTheWindowsThatTouchThePlayerOrItsFollower) {
    const DockRect player = rect(100, 100, 353, 150);
    // Shares no edge value with the player or with the other windows in the table, so it can dock
    // to nothing.
    const DockRect far = rect(900, 900, 100, 100);
    struct Case {
        const char* what;
        DockRect list, controls;
        bool listDocked, controlsDocked;
    };
    // Docking compares edge values for equality: the player's bottom is 100 + 150 = 250, so a top
    // of 250 docks and 251 does not. The sideways position is not looked at, which is why a list
    // at x = 700 still docks. In a chain the second window needs to touch only the first.
    const Case cases[] = {
        {"the playlist below the player", rect(100, 250, 353, 200), far, true, false},
        {"below but apart sideways", rect(700, 250, 100, 200), far, true, false},
        {"one pixel below", rect(100, 251, 353, 200), far, false, false},
        {"controls left of the player", far, rect(0, 120, 100, 50), false, true},
        {"playlist above, controls right", rect(100, 0, 353, 100), rect(453, 0, 50, 50), true, true},
        {"a chain: playlist below, controls below the playlist", rect(100, 250, 353, 200),
         rect(100, 450, 300, 100), true, true},
        {"a chain: controls below, playlist below the controls", rect(100, 350, 353, 200),
         rect(100, 250, 300, 100), true, true},
        {"the chain broken by a pixel", rect(100, 250, 353, 200), rect(100, 451, 300, 100), true, false},
    };
    for (const Case& c : cases) {
        // DockMove returns the offsets and also sets the shared ListDocked and ControlsDocked. The
        // offsets are expected for undocked windows as well.
        const DockOffsets offsets = DockMove(player, c.list, c.controls);
        EXPECT_EQ(ListDocked, c.listDocked) << c.what;
        EXPECT_EQ(ControlsDocked, c.controlsDocked) << c.what;
        EXPECT_EQ(offsets.ListOffsetX, player.left - c.list.left) << c.what;
        EXPECT_EQ(offsets.ControlsOffsetY, player.top - c.controls.top) << c.what;
    }
}

TEST_F(WindowDocking, OffsetsHoldFarBeyondSixteenBitTwips) {
    // 3000 px is 45000 twips, past what a 16-bit twips offset holds.
    const DockOffsets offsets = DockMove(rect(3100, 0, 353, 150), rect(100, 150, 353, 200), rect(0, 900, 10, 10));
    // 3100 - 100 = 3000.
    EXPECT_EQ(offsets.ListOffsetX, 3000);
    // The list's top equals the player's bottom at 150, so it docks although it lies far to the
    // side.
    EXPECT_TRUE(ListDocked);
}

} // namespace
} // namespace canterel
