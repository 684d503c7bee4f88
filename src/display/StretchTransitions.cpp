// The Stretch effects: a picture, or halves of one, scaled into rectangles that grow or shrink
// from frame to frame.
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

TransitionPlan StretchSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        // The window moves the counters before drawing, the box after: its first frame is empty.
        const auto move = [&] {
            if (dir == 0 || dir == 1)
                a = st.Moved(a, 4 * st.Step, 1);
            else
                b = st.Moved(b, 3 * st.Step, 1);
            a = std::min(a, float(W));
            b = std::min(b, float(H));
        };
        if (!st.Preview) move();
        Surface& bg = *st.Target;
        const BlitRect all = Whole(st.To);
        switch (dir) {
        case 0: Blt(bg, Area(0, 0, Rnd(a), H), st.To, all); break;
        case 1: Blt(bg, Area(Rnd(W - a), 0, W, H), st.To, all); break;
        case 2: Blt(bg, Area(0, 0, W, Rnd(b)), st.To, all); break;
        case 3: Blt(bg, Area(0, Rnd(H - b), W, H), st.To, all); break;
        default: BltWhole(bg, st.To); break; // the rectangle keeps its set-up value, the whole
        }
        if (st.Preview) move();
        return TransitionFrame{a < W && b < H, true, st.Pause(st.D)};
    };
}

TransitionPlan StretchDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        // The window moves the counters before drawing and holds them at the edges; the box
        // moves them after, so its first frame is empty.
        if (!st.Preview) st.MoveCorner(4);
        Surface& bg = *st.Target;
        const BlitRect all = Whole(st.To);
        switch (dir) {
        case 0: {
            Area r(0, 0, Rnd(a), Rnd(b));
            if (!st.Preview) r.rightAtLeast(1).bottomAtLeast(1);
            Blt(bg, r, st.To, all);
            break;
        }
        case 1: Blt(bg, Area(0, Rnd(H - b), Rnd(a), H).rightAtLeast(1), st.To, all); break;
        case 2: Blt(bg, Area(Rnd(W - a), 0, W, Rnd(b)).bottomAtLeast(1), st.To, all); break;
        case 3: Blt(bg, Area(Rnd(W - a), Rnd(H - b), W, H), st.To, all); break;
        default: BltWhole(bg, st.To); break;
        }
        if (st.Preview) st.MoveBoxCorner(1.43);
        return TransitionFrame{a < W || b < H, true, st.Pause(2 * st.D)};
    };
}

namespace {

// The window grows the new picture from the centre, magnifies the middle, then widens the view
// back to the whole picture.
TransitionPlan ZoomInWindow(TransitionStage& st) {
    return [&st, phase = 1]() mutable {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& bg = *st.Target;
        if (phase == 1) {
            a = Advance(a, 2 * st.StepX);
            b = Advance(b, 2 * st.StepY);
            const Area z = Area(Rnd(w2 - a), Rnd(h2 - b), Rnd(w2 + a), Rnd(h2 + b)).clip(W, H);
            Blt(bg, z, st.To, Whole(st.To));
            if (!(z.right < W || z.top > 0 || z.left > 0 || z.bottom < H)) {
                phase = 2;
                a = b = 0;
            }
            return TransitionFrame{};
        }
        if (phase == 2) {
            a = std::min(Advance(a, 2 * st.StepX), W / 2.0f);
            b = std::min(Advance(b, 2 * st.StepY), H / 2.0f);
            const Area z = Area(Rnd(a), Rnd(b), Rnd(W - a), Rnd(H - b)).clip(W, H);
            Blt(bg, Whole(bg), st.To, z);
            if (!(a < W / 2.0f || b < H / 2.0f)) phase = 3;
            return TransitionFrame{};
        }
        const bool closeIn = a > W / 4.0f && b > H / 4.0f;
        a = std::max(Advance(a, -(closeIn ? 1 : 4) * double(st.StepX)), 0.0f);
        b = std::max(Advance(b, -(closeIn ? 1 : 4) * double(st.StepY)), 0.0f);
        const Area z = Area(Rnd(a), Rnd(b), Rnd(W - a), Rnd(H - b)).clip(W, H);
        Blt(bg, st.DrawRect, st.To, z);
        return TransitionFrame{a > 0 || b > 0};
    };
}

// The box grows the new picture on a work surface four times its size, whose middle it shows,
// then shrinks it back to the box.
TransitionPlan ZoomInBox(TransitionStage& st) {
    const int W = st.W, H = st.H;
    st.Work = Surface(4 * W, 4 * H);
    const Area m(3 * W / 2, 3 * H / 2, 5 * W / 2, 5 * H / 2);
    Blt(st.Work, m, st.From, Whole(st.From));
    Blt(*st.Target, st.DrawRect, st.Work, m);
    return [&st, m, growing = true]() mutable {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        const auto z = [&] {
            return Area(Rnd(2 * W - a / 2.0), Rnd(2 * H - b / 2), Rnd(2 * W + a / 2.0),
                        Rnd(2 * H + b / 2));
        };
        if (growing) {
            if (b > 0 && a > 0) {
                Blt(st.Work, z(), st.To, Area(0, 0, W, H));
                Blt(*st.Target, st.DrawRect, st.Work, m);
            }
            b = Advance(b, 1.46);
            a += 2;
            const int pause = a < W / 2 ? 2 * st.D : st.D;
            growing = b < 3 * H || a < 3 * W;
            return TransitionFrame{true, true, pause};
        }
        Blt(st.Work, z(), st.To, Whole(st.To));
        Blt(*st.Target, st.DrawRect, st.Work, m);
        b = Advance(b, -1.46);
        a -= 2;
        return TransitionFrame{b > H || a > W, true, 2 * st.D};
    };
}

} // namespace

TransitionPlan StretchZoom(TransitionStage& st) {
    return st.Preview ? ZoomInBox(st) : ZoomInWindow(st);
}

TransitionPlan StretchBox(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    // The box starts one step in, and moves the counters after drawing.
    if (st.Preview) {
        st.a = 2;
        st.b = 1.46f;
    }
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        if (!st.Preview) {
            a = Advance(a, 3 * st.StepX);
            b = Advance(b, 3 * st.StepY);
        }
        const double w2 = W / 2.0, h2 = H / 2.0;
        if (dir == 0) { // the new picture in a box growing from the centre
            Blt(*st.Target, Area(Rnd(w2 - a / 2), Rnd(h2 - b / 2), Rnd(w2 + a / 2), Rnd(h2 + b / 2)).clip(W, H),
                st.To, Whole(st.To));
        } else if (dir == 1) { // the old picture shrinks into the centre
            BltWhole(st.Work, st.To);
            Blt(st.Work, Area(Rnd(a / 2.0), Rnd(b / 2.0), Rnd(W - a / 2.0), Rnd(H - b / 2.0)).clip(W, H),
                st.From, Whole(st.From));
            st.Present();
        }
        if (st.Preview) {
            b = Advance(b, 1.46);
            a += 2;
        }
        // Another direction draws nothing; the old picture stays, and the box shows nothing.
        return TransitionFrame{a < W || b < H, !st.Preview || dir >= 0, st.Pause(3 * st.D)};
    };
}

TransitionPlan StretchBarnDoor(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        st.MoveAlong(dir, 4 * st.Step, 3 * st.Step);
        const double w2 = W / 2.0, h2 = H / 2.0;
        const Area left(0, 0, Rnd(w2), H), right(Rnd(w2), 0, W, H);
        const Area top(0, 0, W, Rnd(h2)), bottom(0, Rnd(h2), W, H);
        const BlitRect all = Whole(st.To);
        Surface& ws = st.Work;
        switch (dir) {
        case 0: // doors opening sideways
            Blt(ws, Area(0, 0, Rnd(w2 - a), H).rightAtLeast(0), st.From, left);
            Blt(ws, Area(Rnd(w2 + a), 0, W, H).leftAtMost(W), st.From, right);
            Blt(ws, Area(Rnd(w2 - a), 0, Rnd(w2 + a), H).leftAtLeast(0).rightAtMost(W), st.To, all);
            break;
        case 1: // doors closing sideways
            Blt(ws, Area(Rnd(a), 0, Rnd(W - a), H).leftAtMost(W).rightAtLeastLeft(), st.From, all);
            Blt(ws, Area(0, 0, Rnd(a), H).rightAtMost(W), st.To, left);
            Blt(ws, Area(Rnd(W - a), 0, W, H).leftAtLeast(0), st.To, right);
            break;
        case 2: // doors opening up and down
            Blt(ws, Area(0, Rnd(h2 - b), W, Rnd(h2 + b)).topAtLeast(0).bottomAtMost(H), st.To, all);
            Blt(ws, Area(0, 0, W, Rnd(h2 - b)).bottomAtLeast(0), st.From, top);
            Blt(ws, Area(0, Rnd(h2 + b), W, H).topAtMost(H), st.From, bottom);
            break;
        default: // doors closing up and down
            Blt(ws, Area(0, Rnd(b), W, Rnd(H - b)).bottomAtLeast(0), st.From, all);
            Blt(ws, Area(0, 0, W, Rnd(b)).bottomAtMost(H), st.To, top);
            Blt(ws, Area(0, Rnd(H - b), W, H).topAtLeast(0), st.To, bottom);
            break;
        }
        st.Present();
        return TransitionFrame{a < W / 2.0f && b < H / 2.0f, true, st.Pause(2 * st.D)};
    };
}

} // namespace canterel::transitions
