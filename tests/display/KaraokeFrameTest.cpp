#include "display/KaraokeFrame.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace canterel {
namespace {

// The lyrics and CD+G windows share one frame; they differ where the windows do: the CD+G's top
// bar runs the window's whole width. In full screen no piece stays.
TEST(KaraokeFrameTest, LaidInAWindowAndHiddenInFullScreen) {
    struct Case {
        KaraokeFrame::Look look;
        int topBarWidth;
    };
    for (const Case& c : {Case{{"karaoke-top-logo"}, 355}, Case{{"cdg-top-logo", true}, 400}}) {
        QWidget window;
        window.resize(400, 300);
        KaraokeFrame frame(&window, c.look);
        frame.Lay(window.size());
        EXPECT_EQ(frame.Piece(0), QRect(25, 0, c.topBarWidth, 20)) << c.look.logo;
        EXPECT_EQ(frame.Piece(1), QRect(167, 0, 67, 20));
        EXPECT_EQ(frame.Sizer(), QRect(385, 283, 15, 17));
        EXPECT_TRUE(frame.Piece(6).isEmpty());
        EXPECT_TRUE(frame.OnTopBar({200, 5}));
        EXPECT_TRUE(frame.OnPiece({5, 290}));
        EXPECT_FALSE(frame.OnPiece({200, 150}));
        frame.PlaceIndicators(false);
        QWidget* record = frame.RecordIndicator();
        EXPECT_EQ(record->pos(), QPoint(400 - record->width() - 10, 30));

        frame.Hide();
        EXPECT_TRUE(frame.Hidden());
        for (int i = 0; i < KaraokeFrame::PieceCount; ++i)
            EXPECT_TRUE(frame.Piece(i).isEmpty()) << c.look.logo << ' ' << i;
        EXPECT_TRUE(frame.Sizer().isEmpty());
        EXPECT_FALSE(frame.OnTopBar({200, 5}));
        frame.PlaceIndicators(true);
        EXPECT_EQ(record->pos(), QPoint(400 - record->width() - 10, 10));
    }
}

} // namespace
} // namespace canterel
