// The Slide effects in the 112 x 80 preview box: whole-pixel counters and a pause that follows the
// speed. The box's own rectangle is (0, 0, W, H), so frames drawn straight onto the box use box
// coordinates.
#include "display/TransitionFamilies.h"

namespace canterel::transitions::preview {

// Moves the counter before drawing and tests it after, so the frame at the full width or height is
// still drawn before the run ends. An unlisted direction leaves the counters untouched.
TransitionPlan SlideBar(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    st.c = 1;
    st.s = 1;
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        if (dir < 2)
            ++c;
        else
            s += 1;
        Surface& ws = st.Work;
        switch (dir) {
        case 0:
            BltWhole(ws, st.To);
            // The old halves go over the new picture just laid down. With c = 12 the top half's
            // old columns 0 to 100 land on 12 to 112, while the bottom half's 12 to 112 land on 0
            // to 100.
            Blt(ws, Area(c, 0, 112, 40), st.From, Area(0, 0, 112 - c, 40));
            Blt(ws, Area(0, 40, 112 - c, 80), st.From, Area(c, 40, 112, 80));
            break;
        case 1:
            BltWhole(ws, st.From);
            // With c = 12 the new picture's first 12 columns enter at the right in the top half,
            // and its last 12 at the left in the bottom half.
            Blt(ws, Area(112 - c, 0, 112, 40), st.To, Area(0, 0, c, 40));
            Blt(ws, Area(0, 40, c, 80), st.To, Area(112 - c, 40, 112, 80));
            break;
        case 2:
            BltWhole(ws, st.To);
            Blt(ws, Area(0, Rnd(s), 56, 80), st.From, Area(0, 0, 56, Rnd(80 - s)));
            Blt(ws, Area(56, 0, 112, Rnd(80 - s)), st.From, Area(56, Rnd(s), 112, 80));
            // With the step above, and s starting at 1, the frames are drawn at 2, 4, 6 and so on
            // up to 80.
            s += 1; // this direction moves two pixels a frame
            break;
        default:
            BltWhole(ws, st.From);
            Blt(ws, Area(0, Rnd(80 - s), 56, 80), st.To, Area(0, 0, 56, Rnd(s)));
            Blt(ws, Area(56, 0, 112, Rnd(s)), st.To, Area(56, Rnd(80 - s), 112, 80));
            break;
        }
        st.Present();
        return TransitionFrame{s < 80 && c < 112, true, st.D + 2};
    };
}

// Each half has only half the box to cross, so the run ends once `c` reaches 56 or `s` reaches 40,
// with that frame drawn.
TransitionPlan SlideBarnDoor(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        if (dir < 2)
            ++c;
        else
            s += 1;
        Surface& ws = st.Work;
        switch (dir) {
        case 0:
            BltWhole(ws, st.To);
            // With c = 10 the left door shows old columns 10 to 56 at 0 to 46, and the right one
            // 56 to 102 at 66 to 112; the gap between them shows the new picture.
            Blt(ws, Area(0, 0, 56 - c, 80), st.From, Area(c, 0, 56, 80));
            Blt(ws, Area(56 + c, 0, 112, 80), st.From, Area(56, 0, 112 - c, 80));
            break;
        case 1:
            BltWhole(ws, st.From);
            // The inner edges lead: with c = 10 the new columns 46 to 56 stand at 0 to 10, and 56
            // to 66 at 102 to 112.
            Blt(ws, Area(0, 0, c, 80), st.To, Area(56 - c, 0, 56, 80));
            Blt(ws, Area(112 - c, 0, 112, 80), st.To, Area(56, 0, 56 + c, 80));
            break;
        case 2: {
            BltWhole(ws, st.To);
            const Area top(0, 0, 112, Rnd(40 - s));
            Blt(ws, top, st.From, top);
            // The upper half is cut back in place, but the lower one slides: with s = 10, old rows
            // 40 to 70 land on 50 to 80, while rows 0 to 30 stay put.
            Blt(ws, Area(0, Rnd(s + 40), 112, 80), st.From, Area(0, 40, 112, Rnd(80 - s)));
            break;
        }
        default:
            BltWhole(ws, st.From);
            Blt(ws, Area(0, 0, 112, Rnd(s)), st.To, Area(0, Rnd(40 - s), 112, 40));
            Blt(ws, Area(0, Rnd(80 - s), 112, 80), st.To, Area(0, 40, 112, Rnd(s + 40)));
            break;
        }
        st.Present();
        return TransitionFrame{s < 40 && c < 56, true, Rnd(2.5 * st.D)};
    };
}

TransitionPlan SlideCross(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    // The first step is taken while the plan is made and each later one at the end of a frame, so
    // a frame draws from counters already moved. If this first step reports the end, there is no
    // plan.
    if (!AdvanceToMiddle(st)) return {};
    return [&st, dir] {
        const int c = st.c;
        const float s = st.s;
        Surface& ws = st.Work;
        if (dir == 0) {
            BltWhole(ws, st.To);
            // Each old quarter moves towards its own corner and is cut there: with c = 14 and s =
            // 10, the part from (14, 10) to (56, 40) lands on (0, 0) to (42, 30).
            Blt(ws, Area(0, 0, 56 - c, Rnd(40 - Int(s))), st.From, Area(c, Int(s), 56, 40));
            Blt(ws, Area(56 + c, 0, 112, Rnd(40 - s)), st.From, Area(56, Rnd(s), 112 - c, 40));
            Blt(ws, Area(0, Rnd(Int(s) + 40), 56 - c, 80), st.From,
                Area(c, Rnd(Int(s) + 40), 56, 80));
            Blt(ws, Area(56 + c, Rnd(Int(s) + 40), 112, 80), st.From,
                Area(56, 40, 112 - c, Rnd(80 - Int(s))));
        } else if (dir == 1) {
            BltWhole(ws, st.From);
            // The corner of each new quarter nearest the middle comes in first: with c = 14 and s
            // = 10, the part from (42, 30) to (56, 40) lands on (0, 0) to (14, 10).
            Blt(ws, Area(0, 0, c, Rnd(s)), st.To, Area(56 - c, Rnd(40 - s), 56, 40));
            Blt(ws, Area(0, Rnd(80 - s), c, 80), st.To, Area(56 - c, 40, 56, Rnd(s + 40)));
            Blt(ws, Area(112 - c, 0, 112, Rnd(s)), st.To, Area(56, Rnd(40 - s), 56 + c, 40));
            Blt(ws, Area(112 - c, Rnd(80 - s), 112, 80), st.To,
                Area(56, 40, 56 + c, Rnd(s + 40)));
        }
        // Another direction draws nothing: the box keeps the old picture until the end.
        if (dir >= 0) st.Present();
        // The step is taken for an unlisted direction too, so that run also comes to its end, with
        // its frames marked as not drawn.
        return TransitionFrame{AdvanceToMiddle(st), dir >= 0, 5 * st.D};
    };
}

// Paints just the incoming strip straight onto the target, without the work surface or Present, so
// the old picture must already be there: whatever the strip has not reached is left as it was.
TransitionPlan SlideSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        const int bw = st.W, bh = st.H;
        const int L = 0, T = 0, R = bw, B = bh;
        Surface& box = *st.Target;
        switch (dir) {
        case 0: Blt(box, Area(L, T, L + c, B), st.To, Area(bw - c, 0, bw, bh)); break;
        case 1: Blt(box, Area(R - c, T, R, B), st.To, Area(0, 0, c, bh)); break;
        case 2: Blt(box, Area(L, T, R, Rnd(T + s)), st.To, Area(0, Rnd(bh - s), bw, bh)); break;
        default: Blt(box, Area(L, Rnd(B - s), R, B), st.To, Area(0, 0, bw, Rnd(s))); break;
        }
        if (dir < 2)
            ++c;
        else
            s += 1;
        return TransitionFrame{s < 80 && c < 112, true, Rnd(1.5 * st.D)};
    };
}

// An unlisted direction is not turned away here: its plan runs the full length and shows the old
// picture.
TransitionPlan SlideDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        Surface& ws = st.Work;
        // The old picture is laid down afresh each frame, so the corner rectangle is all that has
        // to be drawn over it.
        BltWhole(ws, st.From);
        // The first pass, with both counters still 0, shows nothing.
        const bool draws = s != 0 || c != 0;
        if (draws) {
            switch (dir) {
            // With c = 20 and s = 15, the new picture's lower right corner, (92, 65) to (112, 80),
            // appears at (0, 0) to (20, 15).
            case 0: Blt(ws, Area(0, 0, c, Rnd(s)), st.To, Area(112 - c, Rnd(80 - s), 112, 80)); break;
            case 1: Blt(ws, Area(0, Rnd(80 - s), c, 80), st.To, Area(112 - c, 0, 112, Rnd(s))); break;
            case 2: Blt(ws, Area(112 - c, 0, 112, Rnd(s)), st.To, Area(0, Rnd(80 - s), c, 80)); break;
            case 3: Blt(ws, Area(112 - c, Rnd(80 - s), 112, 80), st.To, Area(0, 0, c, Rnd(s))); break;
            default: break; // its rectangle lies outside the box: the old picture stays
            }
            st.Present();
        }
        s = Advance(s, 1.46);
        c += 2;
        // The two counters move at different rates, so the run goes on until both have reached
        // their edges, where the other effects stop at the first.
        return TransitionFrame{s < 80 || c < 112, draws, 3 * st.D};
    };
}

} // namespace canterel::transitions::preview
