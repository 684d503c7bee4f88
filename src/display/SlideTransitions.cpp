// The Slide effects: parts of the old picture slide out, or parts of the new one slide in.
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

TransitionPlan SlideBar(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    // The box starts a pixel in, and there Vertical1 moves two pixels a frame from the edge.
    if (st.Preview) {
        st.a = 1;
        st.b = dir == 2 ? 0 : 1;
    }
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        if (dir < 2)
            a = st.Moved(a, 4 * st.Step, 1);
        else
            b = st.Moved(b, 2.5 * st.Step, dir == 2 ? 2 : 1);
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& ws = st.Work;
        switch (dir) {
        case 0: { // the old halves slide right (top) and left (bottom)
            Blt(ws, Area(Rnd(a), 0, W, Rnd(h2)).leftAtMostRight(), st.From,
                Area(0, 0, Rnd(W - a), Rnd(h2)).rightAtLeastLeft());
            const Area newTop = Area(0, 0, Rnd(a), Rnd(h2)).rightAtMost(W);
            CopyInPlace(ws, st.To, newTop);
            Blt(ws, Area(0, Rnd(h2), Rnd(W - a), H).rightAtLeastLeft(), st.From,
                Area(Rnd(a), Rnd(h2), W, H).leftAtMostRight());
            const Area newBottom = Area(Rnd(W - a), Rnd(h2), W, H).leftAtLeast(0);
            CopyInPlace(ws, st.To, newBottom);
            break;
        }
        case 1: { // the new halves slide in from the right (top) and left (bottom)
            const Area oldTop(0, 0, Rnd(W - a), Rnd(h2));
            CopyInPlace(ws, st.From, oldTop);
            Blt(ws, Area(Rnd(W - a), 0, W, Rnd(h2)).leftAtLeast(0), st.To,
                Area(0, 0, Rnd(a), Rnd(h2)).rightAtMost(W));
            Blt(ws, Area(0, Rnd(h2), Rnd(a), H).rightAtMost(W), st.To,
                Area(Rnd(W - a), Rnd(h2), W, H).leftAtLeast(0));
            const Area oldBottom(Rnd(a), Rnd(h2), W, H);
            CopyInPlace(ws, st.From, oldBottom);
            break;
        }
        case 2: { // the old left half slides down, the right half up
            Blt(ws, Area(0, Rnd(b), Rnd(w2), H).topAtMostBottom(), st.From,
                Area(0, 0, Rnd(w2), Rnd(H - b)).bottomAtLeastTop());
            const Area newLeft = Area(0, 0, Rnd(w2), Rnd(b)).bottomAtMost(H);
            CopyInPlace(ws, st.To, newLeft);
            Blt(ws, Area(Rnd(w2), 0, W, Rnd(H - b)).bottomAtLeastTop(), st.From,
                Area(Rnd(w2), Rnd(b), W, H).topAtMostBottom());
            const Area newRight = Area(Rnd(w2), Rnd(H - b), W, H).topAtLeast(0);
            CopyInPlace(ws, st.To, newRight);
            break;
        }
        default:
            if (st.Preview) { // the new left half slides up, the right half down
                BltWhole(ws, st.From);
                Blt(ws, Area(0, Rnd(H - b), Rnd(w2), H), st.To, Area(0, 0, Rnd(w2), Rnd(b)));
                Blt(ws, Area(Rnd(w2), 0, W, Rnd(b)), st.To, Area(Rnd(w2), Rnd(H - b), W, H));
                break;
            }
            // the old left half slides up, the right half down
            Blt(ws, Area(0, 0, Rnd(w2), Rnd(H - b)).bottomAtLeastTop(), st.From,
                Area(0, Rnd(b), Rnd(w2), H).topAtMostBottom());
            CopyInPlace(ws, st.To, Area(0, Rnd(H - b), Rnd(w2), H).topAtLeast(0));
            Blt(ws, Area(Rnd(w2), Rnd(b), W, H).topAtMostBottom(), st.From,
                Area(Rnd(w2), 0, W, Rnd(H - b)).bottomAtLeastTop());
            CopyInPlace(ws, st.To, Area(Rnd(w2), 0, W, Rnd(b)).bottomAtMost(H));
            break;
        }
        st.Present();
        return TransitionFrame{a < W && b < H, true, st.Pause(st.D + 2)};
    };
}

TransitionPlan SlideBarnDoor(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        st.MoveAlong(dir, 2 * st.Step, 1.2 * st.Step);
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& ws = st.Work;
        switch (dir) {
        case 0: { // the old picture opens like two doors
            Blt(ws, Area(0, 0, Rnd(w2 - a), H).rightAtLeastLeft(), st.From,
                Area(Rnd(a), 0, Rnd(w2), H).leftAtMostRight());
            Blt(ws, Area(Rnd(w2 + a), 0, W, H).leftAtMostRight(), st.From,
                Area(Rnd(w2), 0, Rnd(W - a), H).rightAtLeastLeft());
            const Area gap = Area(Rnd(w2 - a), 0, Rnd(w2 + a), H).leftAtLeast(0).rightAtMost(W);
            CopyInPlace(ws, st.To, gap);
            break;
        }
        case 1: { // the new halves close in from the sides
            Blt(ws, Area(0, 0, Rnd(a), H).rightAtMost(W), st.To,
                Area(Rnd(w2 - a), 0, Rnd(w2), H).leftAtLeast(0));
            Blt(ws, Area(Rnd(W - a), 0, W, H).leftAtLeast(0), st.To,
                Area(Rnd(w2), 0, Rnd(w2 + a), H).rightAtMost(W));
            const Area middle = Area(Rnd(a), 0, Rnd(W - a), H).leftAtLeast(0).rightAtMost(W);
            CopyInPlace(ws, st.From, middle);
            break;
        }
        case 2: { // the new picture is uncovered from the middle line
            const Area top = Area(0, 0, W, Rnd(h2 - b)).bottomAtLeast(0);
            CopyInPlace(ws, st.From, top);
            // In the box the old lower half slides down rather than being covered.
            const Area bottom(0, Rnd(h2 + b), W, H);
            Blt(ws, bottom, st.From, st.Preview ? Area(0, Rnd(h2), W, Rnd(H - b)) : bottom);
            const Area band = Area(0, Rnd(h2 - b), W, Rnd(h2 + b)).topAtLeast(0).bottomAtMost(H);
            CopyInPlace(ws, st.To, band);
            break;
        }
        default: { // the new halves close in from the top and bottom
            Blt(ws, Area(0, 0, W, Rnd(b)).bottomAtMost(H), st.To,
                Area(0, Rnd(h2 - b), W, Rnd(h2)).topAtLeast(0));
            Blt(ws, Area(0, Rnd(H - b), W, H).topAtLeast(0), st.To,
                Area(0, Rnd(h2), W, Rnd(h2 + b)).bottomAtMost(H));
            const Area middle = Area(0, Rnd(b), W, Rnd(H - b)).topAtLeast(0).bottomAtMost(H);
            CopyInPlace(ws, st.From, middle);
            break;
        }
        }
        st.Present();
        return TransitionFrame{a < W / 2.0f && b < H / 2.0f, true, st.Pause(Rnd(2.5 * st.D))};
    };
}

TransitionPlan SlideCross(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    // The window has no frames for another direction; the box keeps the old picture to the end.
    if (dir < 0 && !st.Preview) return {};
    if (st.Preview && !AdvanceToMiddle(st)) return {};
    if (dir == 1) BltWhole(st.Work, st.From);
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        if (!st.Preview) {
            a = Advance(a, st.StepX);
            b = Advance(b, st.StepY);
        }
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& ws = st.Work;
        if (dir == 0) { // the old quarters move out
            a = std::min(a, float(W));
            b = std::min(b, float(H));
            BltWhole(ws, st.To);
            Blt(ws, Area(0, 0, Rnd(w2 - a), Rnd(h2 - Int(b))), st.From,
                Area(Rnd(a), Int(b), Rnd(w2), Rnd(h2)));
            Blt(ws, Area(Rnd(w2 + a), 0, W, Rnd(h2 - b)), st.From,
                Area(Rnd(w2), Rnd(b), Rnd(W - a), Rnd(h2)));
            Blt(ws, Area(0, Rnd(h2 + Int(b)), Rnd(w2 - a), H), st.From,
                Area(Rnd(a), Rnd(h2 + Int(b)), Rnd(w2), H));
            Blt(ws, Area(Rnd(w2 + a), Rnd(h2 + Int(b)), W, H), st.From,
                Area(Rnd(w2), Rnd(h2), Rnd(W - a), Rnd(H - Int(b))));
        } else if (dir == 1) { // the new quarters slide in from the corners
            a = std::min(a, W / 2.0f);
            b = std::min(b, H / 2.0f);
            Blt(ws, Area(0, 0, Rnd(a), Rnd(b)), st.To,
                Area(Rnd(w2 - a), Rnd(h2 - b), Rnd(w2), Rnd(h2)));
            Blt(ws, Area(0, Rnd(H - b), Rnd(a), H), st.To,
                Area(Rnd(w2 - a), Rnd(h2), Rnd(w2), Rnd(h2 + b)));
            Blt(ws, Area(Rnd(W - a), 0, W, Rnd(b)), st.To,
                Area(Rnd(w2), Rnd(h2 - b), Rnd(w2 + a), Rnd(h2)));
            Blt(ws, Area(Rnd(W - a), Rnd(H - b), W, H), st.To,
                Area(Rnd(w2), Rnd(h2), Rnd(w2 + a), Rnd(h2 + b)));
        }
        if (dir >= 0) st.Present();
        const bool more = st.Preview ? AdvanceToMiddle(st) : a < W / 2.0f || b < H / 2.0f;
        return TransitionFrame{more, dir >= 0, st.Pause(5 * st.D)};
    };
}

TransitionPlan SlideSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        // The window moves the counters before drawing, the box after.
        const auto move = [&st, dir] { st.MoveAlong(dir, st.Step, 0.75 * st.Step); };
        if (!st.Preview) move();
        Surface& bg = *st.Target;
        switch (dir) {
        case 0:
            Blt(bg, Area(0, 0, Rnd(a), H).rightAtMost(W), st.To,
                Area(Rnd(W - a), 0, W, H).leftAtLeast(0));
            break;
        case 1:
            Blt(bg, Area(Rnd(W - a), 0, W, H).leftAtLeast(0), st.To,
                Area(0, 0, Rnd(a), H).rightAtMost(W));
            break;
        case 2:
            Blt(bg, Area(0, 0, W, Rnd(b)).bottomAtMost(H), st.To,
                Area(0, Rnd(H - b), W, H).topAtLeast(0));
            break;
        default:
            Blt(bg, Area(0, Rnd(H - b), W, H).topAtLeast(0), st.To,
                Area(0, 0, W, Rnd(b)).bottomAtMost(H));
            break;
        }
        if (st.Preview) move();
        return TransitionFrame{a < W && b < H, true, st.Pause(Rnd(1.5 * st.D))};
    };
}

namespace {

// The new picture slides in from a corner, a across and b down.
void DrawDiagonalSlide(TransitionStage& st, int dir) {
    const int W = st.W, H = st.H;
    const float a = st.a, b = st.b;
    Surface& ws = st.Work;
    switch (dir) {
    case 0:
        Blt(ws, Area(0, 0, Rnd(a), Rnd(b)), st.To,
            Area(Rnd(W - a), Rnd(H - b), W, H).leftAtLeast(0).topAtLeast(0));
        break;
    case 1:
        Blt(ws, Area(0, Rnd(H - b), Rnd(a), H).topAtLeast(0), st.To,
            Area(Rnd(W - a), 0, W, Rnd(b)).leftAtLeast(0));
        break;
    case 2:
        Blt(ws, Area(Rnd(W - a), 0, W, Rnd(b)).leftAtLeast(0), st.To,
            Area(0, Rnd(H - b), Rnd(a), H).topAtLeast(0));
        break;
    case 3:
        Blt(ws, Area(Rnd(W - a), Rnd(H - b), W, H).leftAtLeast(0).topAtLeast(0), st.To,
            Area(0, 0, Rnd(a), Rnd(b)));
        break;
    default: // the window's rectangles keep their set-up values, the whole new picture; the box's
             // lie outside it and the old picture stays
        if (!st.Preview) BltWhole(ws, st.To);
        break;
    }
}

} // namespace

TransitionPlan SlideDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    BltWhole(st.Work, st.From);
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        // The window moves the counters before drawing and holds them at the edges; the box moves
        // them after, and its first pass, with both still 0, shows nothing.
        if (!st.Preview) st.MoveCorner(1);
        const bool draws = !st.Preview || a != 0 || b != 0;
        if (draws) {
            DrawDiagonalSlide(st, dir);
            st.Present();
        }
        if (st.Preview) st.MoveBoxCorner(1.46);
        return TransitionFrame{a < W || b < H, draws, st.Pause(3 * st.D)};
    };
}

} // namespace canterel::transitions
