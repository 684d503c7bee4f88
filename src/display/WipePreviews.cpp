// The Wipe effects in the 112 x 80 preview box. The box's rectangle is (0, 0, W, H), so blits
// straight onto the box use box coordinates.
#include "display/TransitionFamilies.h"

namespace canterel::transitions::preview {

// Unmasks the new picture from one edge, one pixel a frame. The index from DirectionIndex is the
// place of Detail in the list, so the order of the names must match the cases. A name outside the
// list gives an empty plan. The returned lambda holds st by reference, so the stage must outlive
// the plan.
TransitionPlan WipeSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        if (dir < 2)
            ++c;
        else
            s += 1;
        const int L = 0, T = 0, R = st.W, B = st.H;
        Surface& box = *st.Target;
        switch (dir) {
        // Source and target rectangles coincide, so the picture doesn't slide. With c = 30,
        // columns 0 to 30 of the new picture land on the same columns of the box.
        case 0: Blt(box, Area(L, T, L + c, B), st.To, Area(0, 0, c, B - T)); break;
        case 1: Blt(box, Area(R - c, T, R, B), st.To, Area(R - L - c, 0, R - L, B - T)); break;
        case 2: Blt(box, Area(L, T, R, Rnd(T + s)), st.To, Area(0, 0, R - L, Rnd(s))); break;
        default:
            Blt(box, Area(L, Rnd(B - s), R, B), st.To, Area(0, Rnd(B - T - s), R - L, B - T));
            break;
        }
        // Just one of the two counters moves in a run, so the test needs &&. With || the idle
        // counter would keep the wipe going for ever. Going from 0, Left ends on the frame that
        // draws c = 112, Top on the one that draws s = 80.
        return TransitionFrame{s < 80 && c < 112, true, st.D};
    };
}

TransitionPlan WipeBar(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        Surface& ws = st.Work;
        // The halves slide, so what they covered a frame ago is no guide to this one: each frame
        // starts again from the old picture and lays both halves over it.
        BltWhole(ws, st.From);
        if (dir == 0) {
            ++c;
            // The source starts at the picture's left edge while the target hangs on the box's
            // right edge. With c = 30, columns 0 to 30 appear at 82 to 112, so the top half enters
            // from the right. The bottom half mirrors this.
            Blt(ws, Area(112 - c, 0, 112, 40), st.To, Area(0, 0, c, 40));
            Blt(ws, Area(0, 40, c, 80), st.To, Area(112 - c, 40, 112, 80));
        } else {
            s += 1;
            Blt(ws, Area(0, Rnd(80 - s), 56, 80), st.To, Area(0, 0, 56, Rnd(s)));
            Blt(ws, Area(56, 0, 112, Rnd(s)), st.To, Area(56, Rnd(80 - s), 112, 80));
        }
        st.Present();
        return TransitionFrame{s < 80 && c < 112, true, st.D};
    };
}

// The first name of each pair opens from the middle outwards, the second closes in from two
// opposite edges. Either way two edges move at once, so half the box is enough: 56 frames across
// or 40 down, against 112 and 80 in WipeSide.
TransitionPlan WipeBarnDoor(TransitionStage& st) {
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
        const int L = 0, T = 0, R = st.W, B = st.H;
        Surface& box = *st.Target;
        switch (dir) {
        case 0:
            Blt(box, Area(L + 56 - c, T, L + 56 + c, B), st.To, Area(56 - c, 0, 56 + c, B - T));
            break;
        case 1:
            Blt(box, Area(L, T, L + c, B), st.To, Area(0, 0, c, 80));
            Blt(box, Area(R - c, T, R, B), st.To, Area(112 - c, 0, 112, 80));
            break;
        case 2:
            Blt(box, Area(L, Rnd(T + 40 - s), R, Rnd(T + 40 + s)), st.To,
                Area(0, Rnd(40 - s), R - L, Rnd(40 + s)));
            break;
        default:
            Blt(box, Area(L, T, R, Rnd(T + s)), st.To, Area(0, 0, 112, Rnd(s)));
            Blt(box, Area(L, Rnd(B - s), R, B), st.To, Area(0, Rnd(80 - s), 112, 80));
            break;
        }
        return TransitionFrame{s < 40 && c < 56, true, 3 * st.D};
    };
}

TransitionPlan WipeCross(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Inside", "Outside"});
    // AdvanceToMiddle runs once here for the first frame and again at the end of each frame for
    // the next, so a frame draws with counters that have already passed the end test.
    if (!AdvanceToMiddle(st)) return {};
    return [&st, dir] {
        const int c = st.c;
        const float s = st.s;
        Surface& ws = st.Work;
        if (dir == 0) {
            BltWhole(ws, st.From);
            CopyInPlace(ws, st.To, Area(0, 0, c, Rnd(s)));
            CopyInPlace(ws, st.To, Area(112 - c, 0, 112, Rnd(s)));
            CopyInPlace(ws, st.To, Area(0, Rnd(80 - s), c, 80));
            CopyInPlace(ws, st.To, Area(112 - c, Rnd(80 - s), 112, 80));
        } else if (dir == 1) {
            // Outside works in reverse: the new picture fills the surface and the old one is put
            // back in four shrinking corners. The gap between them is the cross, 2 * c pixels
            // wide: with c = 10 it spans columns 46 to 66.
            BltWhole(ws, st.To);
            CopyInPlace(ws, st.From, Area(0, 0, 56 - c, 40 - Int(s)));
            CopyInPlace(ws, st.From, Area(56 + c, 0, 112, Rnd(40 - s)));
            CopyInPlace(ws, st.From, Area(0, Int(s) + 40, 56 - c, 80));
            CopyInPlace(ws, st.From, Area(56 + c, Int(s) + 40, 112, 80));
        }
        if (dir >= 0) st.Present();
        // An unknown direction still runs through all its frames, but with the second field false
        // and nothing drawn, so the old picture stays for the usual time.
        return TransitionFrame{AdvanceToMiddle(st), dir >= 0, 5 * st.D};
    };
}

TransitionPlan WipeBox(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Inside", "Outside"});
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        // The steps of 1.46 and 2 roughly keep the 80 to 112 shape of the box. From 0, c reaches
        // 56 on the 28th frame, and s passes 40 on the same one (28 * 1.46 = 40.88).
        s = Advance(s, 1.46);
        c += 2;
        if (dir == 0) {
            BltWhole(st.Work, st.To);
            CopyInPlace(st.Work, st.From, Area(c, Rnd(s), 112 - c, Rnd(80 - s)));
            st.Present();
        } else if (dir == 1) {
            const int L = 0, T = 0;
            Blt(*st.Target, Area(L + 56 - c, Rnd(T + 40 - s), L + 56 + c, Rnd(T + 40 + s)), st.To,
                Area(56 - c, Rnd(40 - s), 56 + c, Rnd(40 + s)));
        }
        return TransitionFrame{s < 40 || c < 56, dir >= 0, 6 * st.D};
    };
}

TransitionPlan WipeDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        Surface& ws = st.Work;
        BltWhole(ws, st.From);
        // The first pass, with both counters 0, presents nothing.
        const bool draws = s > 0 || c != 0;
        if (draws) {
            switch (dir) {
            case 0: CopyInPlace(ws, st.To, Area(0, 0, c, Rnd(s))); break;
            case 1: CopyInPlace(ws, st.To, Area(0, Rnd(80 - s), c, 80)); break;
            case 2: CopyInPlace(ws, st.To, Area(112 - c, 0, 112, Rnd(s))); break;
            case 3: CopyInPlace(ws, st.To, Area(112 - c, Rnd(80 - s), 112, 80)); break;
            // An unknown corner name shows the whole new picture from the second pass on, while
            // the counters run out the usual number of frames.
            default: BltWhole(ws, st.To); break;
            }
            st.Present();
        }
        s = Advance(s, 1.46);
        c += 2;
        return TransitionFrame{s < 80 || c < 112, draws, 3 * st.D};
    };
}

TransitionPlan WipeBlinds(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    // The old picture is copied once, at set-up. Slats only widen, so each frame can draw over the
    // last one, and Work must keep its contents between frames.
    BltWhole(st.Work, st.From);
    return [&st, dir] {
        int& c = st.c;
        const float s = st.s;
        // Slats every 10 pixels, s + 1 pixels wide.
        for (c = 0;; c += 10) {
            const Area slat = dir == 0 ? Area(c, 0, Rnd(c + s + 1), 80).rightAtMost(112)
                                       : Area(0, c, 112, Rnd(c + s + 1)).bottomAtMost(80);
            CopyInPlace(st.Work, st.To, slat);
            // The slat that touches the far edge ends the loop. With s = 1 across, the slat at 110
            // reaches 112 and is the last one.
            if (dir == 0 ? slat.right >= 112 : slat.bottom >= 80) break;
        }
        // The loop borrowed the stage's own counter, so it goes back to 0 before the frame ends.
        c = 0;
        st.Present();
        st.s = s + 1;
        return TransitionFrame{st.s <= 10, true, 10 * st.D};
    };
}

TransitionPlan WipeStrips(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    BltWhole(st.Work, st.From);
    return [&st, dir] {
        int& c = st.c;
        Surface& ws = st.Work;
        if (dir == 0) {
            for (int y = 0; y <= 80; y += 16) {
                // Each 16 pixel band is split in two: the upper 8 rows fill from the left, the
                // lower 8 from the right. Nothing is recopied from the old picture, because the
                // strips only grow.
                CopyInPlace(ws, st.To, Area(0, y, c, y + 8));
                CopyInPlace(ws, st.To, Area(112 - c, y + 8, 112, y + 16));
            }
        } else {
            for (int y = 0; y <= 112; y += 16) {
                CopyInPlace(ws, st.To, Area(y, 0, y + 8, c).rightAtMost(112));
                CopyInPlace(ws, st.To, Area(y + 8, 80 - c, y + 16, 80).rightAtMost(112));
            }
        }
        st.Present();
        // The test comes after drawing and before the step, so the frame with c at the full 112 or
        // 80 is still presented. From 0 that makes 57 frames across and 41 down.
        if (c >= (dir == 0 ? 112 : 80)) return TransitionFrame{false};
        c += 2;
        return TransitionFrame{true, true, 4 * st.D};
    };
}

} // namespace canterel::transitions::preview
