// Custom Checkboard and Poker in the 112 x 80 preview box.
#include "display/TransitionFamilies.h"

namespace canterel::transitions::preview {

TransitionPlan CustomCheckboard(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    // The frames only add pieces of the new picture, so Work has to hold the old one first. The
    // plan keeps a reference to st, which must outlive it.
    BltWhole(st.Work, st.From);
    // The fill width runs from 0 to 24, one pixel a frame, in cells of 24 whatever the speed.
    return [&st, dir, p = 0]() mutable {
        const auto piece = [&st](const Area& r) { CopyInPlace(st.Work, st.To, r); };
        switch (dir) {
        case 0:
            // Starting half a cell outside lets the cut first brick fill in step with the rest: at
            // p = 14 the brick at x = -12 shows columns 0 to 2, and the row below it, offset by
            // 12, shows 0 to 14.
            for (int x = -12; x <= 112; x += 24)
                for (int y = 0; y <= 80; y += 24) {
                    piece(Area(x, y, x + p, y + 12).leftAtLeast(0).rightAtLeast(0).rightAtMost(112).bottomAtMost(80));
                    piece(Area(x + 12, y + 12, x + 12 + p, y + 24).bottomAtMost(80).rightAtMost(112));
                }
            break;
        case 1:
            // The mirror image, starting at 112 + 12: at p = 14 the first brick shows columns 110
            // to 112 and the offset row 98 to 112.
            for (int x = 124; x >= 0; x -= 24)
                for (int y = 0; y <= 80; y += 24) {
                    piece(Area(x - p, y, x, y + 12).leftAtLeast(0).rightAtLeast(0).rightAtMost(112).bottomAtMost(80));
                    piece(Area(x - 12 - p, y + 12, x - 12, y + 24).bottomAtMost(80).rightAtMost(112));
                }
            break;
        case 2:
            for (int y = -12; y <= 80; y += 24)
                for (int x = 0; x <= 112; x += 24) {
                    piece(Area(x, y, x + 12, y + p).topAtLeast(0).bottomAtLeast(0).rightAtMost(112).bottomAtMost(80));
                    piece(Area(x + 12, y + 12, x + 24, y + 12 + p).bottomAtMost(80).rightAtMost(112));
                }
            break;
        default:
            // Starts at 80 + 12 and fills upward, so the bottom bricks are the cut ones.
            for (int y = 92; y >= 0; y -= 24)
                for (int x = 0; x <= 112; x += 24) {
                    piece(Area(x, y - p, x + 12, y).topAtLeast(0).topAtMost(80).bottomAtMost(80).rightAtMost(112));
                    piece(Area(x + 12, y - 12 - p, x + 24, y - 12).bottomAtMost(80).topAtLeast(0).rightAtMost(112));
                }
            break;
        }
        st.Present();
        // The test follows the drawing: the first frame has p = 0 and adds nothing, and the one
        // drawn at p = 24 is the last, 25 frames in all.
        return TransitionFrame{++p <= 24, true, 30};
    };
}

TransitionPlan Poker(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Vertical", "Horizontal"});
    if (dir < 0) return {};
    return [&st, dir] {
        // The count lives in the stage, not in the plan, so it goes on from whatever st.c holds.
        int& c = st.c;
        ++c;
        Surface& ws = st.Work;
        bool more;
        if (dir == 0) {
            if (c <= 40) {
                // The later copy lies in front. At c = 10 the old picture's rows 10 to 80 cover 0
                // to 70, leaving the new one visible in the bottom 10 rows. At c = 40 the two just
                // meet, so the order can change without a jump.
                Blt(ws, Area(0, c, 112, 80), st.To, Area(0, 0, 112, 80 - c));
                Blt(ws, Area(0, 0, 112, 80 - c), st.From, Area(0, c, 112, 80));
            } else {
                // Now the new picture is copied last and slides back up over the old one; at c =
                // 80 it fills the box and the plan ends.
                Blt(ws, Area(0, 0, 112, c), st.From, Area(0, 80 - c, 112, 80));
                Blt(ws, Area(0, 80 - c, 112, 80), st.To, Area(0, 0, 112, c));
            }
            more = c < 80;
        } else {
            if (c <= 56) {
                Blt(ws, Area(c, 0, 112, 80), st.To, Area(0, 0, 112 - c, 80));
                Blt(ws, Area(0, 0, 112 - c, 80), st.From, Area(c, 0, 112, 80));
            } else {
                Blt(ws, Area(0, 0, c, 80), st.From, Area(112 - c, 0, 112, 80));
                Blt(ws, Area(112 - c, 0, 112, 80), st.To, Area(0, 0, c, 80));
            }
            more = c < 112;
        }
        st.Present();
        return TransitionFrame{more, true, 3 * st.D};
    };
}

} // namespace canterel::transitions::preview
