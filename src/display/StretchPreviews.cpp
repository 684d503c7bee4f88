// The Stretch effects in the 112 x 80 preview box. The box's rectangle is (0, 0, W, H), so blits
// straight onto the box use box coordinates.
#include "display/TransitionFamilies.h"

namespace canterel::transitions::preview {

// The counters live in the stage, which the plan holds by reference, so each call goes on from the
// last. An unknown direction leaves r at the whole box and moves s, so it still ends.
TransitionPlan StretchSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        const int L = 0, T = 0, R = st.W, B = st.H;
        // Built from the counters before they move, so the first frame is empty.
        Area r(L, T, R, B);
        switch (dir) {
        case 0: r = Area(L, T, L + c, B); break;
        case 1: r = Area(R - c, T, R, B); break;
        case 2: r = Area(L, T, R, Rnd(T + s)); break;
        case 3: r = Area(L, Rnd(B - s), R, B); break;
        default: break;
        }
        Blt(*st.Target, r, st.To, Area(0, 0, R - L, B - T));
        if (dir == 0 || dir == 1)
            ++c;
        else
            s += 1;
        // Only one counter moves, so either limit ends the effect; with || the idle one would keep
        // it going for good.
        return TransitionFrame{s < 80 && c < 112, true, st.D};
    };
}

TransitionPlan StretchDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        const int L = 0, T = 0, R = st.W, B = st.H;
        Area r(L, T, R, B);
        switch (dir) {
        case 0: r = Area(L, T, L + c, Rnd(T + s)); break;
        case 1: r = Area(L, Rnd(B - s), L + c, B); break;
        case 2: r = Area(R - c, T, R, Rnd(T + s)); break;
        case 3: r = Area(R - c, Rnd(B - s), R, B); break;
        default: break;
        }
        // r was taken before this step. For Left Top the first one is all zero, which Blt skips;
        // the surface itself would read it as the whole box.
        s = Advance(s, 1.43);
        c += 2;
        Blt(*st.Target, r, st.To, Whole(st.To));
        // Both counters must arrive, and do so on the same step: 56 x 2 is 112 and 56 x 1.43 is
        // 80.08.
        return TransitionFrame{s < 80 || c < 112, true, 2 * st.D};
    };
}

TransitionPlan StretchZoom(TransitionStage& st) {
    // The new picture grows on a work surface four times the box, whose middle the box shows.
    st.Work = Surface(448, 320);
    // The middle 112 x 80 around (224, 160). The old picture is shown there at once, before the
    // first frame is asked for.
    const Area m(168, 120, 280, 200);
    Blt(st.Work, m, st.From, Whole(st.From));
    Blt(*st.Target, st.DrawRect, st.Work, m);
    return [&st, m, growing = true]() mutable {
        int& c = st.c;
        float& s = st.s;
        const auto z = [&] {
            return Area(Rnd(224 - c / 2.0), Rnd(160 - s / 2), Rnd(224 + c / 2.0), Rnd(160 + s / 2));
        };
        if (growing) {
            // Nothing has a size while the counters are 0, so the first call only moves them.
            if (s > 0 && c > 0) {
                Blt(st.Work, z(), st.To, Area(0, 0, st.W, st.H));
                Blt(*st.Target, st.DrawRect, st.Work, m);
            }
            s = Advance(s, 1.46);
            c += 2;
            const int pause = c < 56 ? 2 * st.D : st.D;
            // c takes 168 steps to reach 336, when s is about 245: three times the box. The frame
            // still reports more, since the shrinking follows.
            growing = s < 240 || c < 336;
            return TransitionFrame{true, true, pause};
        }
        Blt(st.Work, z(), st.To, Whole(st.To));
        Blt(*st.Target, st.DrawRect, st.Work, m);
        s = Advance(s, -1.46);
        c -= 2;
        // c is back at 112 after 112 steps, but s needs 114, so the last picture drawn is 110
        // wide. Work is not cleared, and the columns beside it keep the new picture from the frame
        // before.
        return TransitionFrame{s > 80 || c > 112, true, 2 * st.D};
    };
}

TransitionPlan StretchBox(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    // One step in, so that the first Outside frame already has a rectangle, (55, 39) to (57, 41).
    st.c = 2;
    st.s = 1.46f;
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        const int L = 0, T = 0;
        if (dir == 0) {
            Blt(*st.Target,
                Area(Rnd(L + 56 - c / 2.0), Rnd(T + 40 - s / 2), Rnd(L + 56 + c / 2.0), Rnd(T + 40 + s / 2)),
                st.To, Whole(st.To));
        } else if (dir == 1) {
            // Laid down afresh each frame, or the shrinking old picture would leave its earlier
            // edges behind.
            BltWhole(st.Work, st.To);
            Blt(st.Work, Area(Rnd(c / 2.0), Rnd(s / 2), Rnd(112 - c / 2.0), Rnd(80 - s / 2)), st.From,
                Whole(st.From));
            st.Present();
        }
        s = Advance(s, 1.46);
        c += 2;
        return TransitionFrame{s < 80 || c < 112, dir >= 0, 3 * st.D};
    };
}

TransitionPlan StretchBarnDoor(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    // Further on, -1 would move c like a sideways direction while the default case draws from s.
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        // Moved before drawing, so the last frame is complete: at c = 56 the new picture of
        // Horizontal1 spans 0 to 112.
        if (dir < 2)
            ++c;
        else
            s += 1;
        const Area left(0, 0, 56, 80), right(56, 0, 112, 80), top(0, 0, 112, 40), bottom(0, 40, 112, 80);
        const BlitRect all = Whole(st.To);
        Surface& ws = st.Work;
        switch (dir) {
        // The three rectangles tile Work. At c = 10 they are 0 to 46, 66 to 112 and, between them,
        // the new picture.
        case 0:
            Blt(ws, Area(0, 0, 56 - c, 80), st.From, left);
            Blt(ws, Area(56 + c, 0, 112, 80), st.From, right);
            Blt(ws, Area(56 - c, 0, 56 + c, 80), st.To, all);
            break;
        case 1:
            Blt(ws, Area(c, 0, 112 - c, 80), st.From, all);
            Blt(ws, Area(0, 0, c, 80), st.To, left);
            Blt(ws, Area(112 - c, 0, 112, 80), st.To, right);
            break;
        case 2:
            Blt(ws, Area(0, Rnd(40 - s), 112, Rnd(s + 40)), st.To, all);
            Blt(ws, Area(0, 0, 112, Rnd(40 - s)), st.From, top);
            Blt(ws, Area(0, Rnd(s + 40), 112, 80), st.From, bottom);
            break;
        default:
            Blt(ws, Area(0, Rnd(s), 112, Rnd(80 - s)), st.From, all);
            Blt(ws, Area(0, 0, 112, Rnd(s)), st.To, top);
            Blt(ws, Area(0, Rnd(80 - s), 112, 80), st.To, bottom);
            break;
        }
        st.Present();
        return TransitionFrame{s < 40 && c < 56, true, 2 * st.D};
    };
}

} // namespace canterel::transitions::preview
