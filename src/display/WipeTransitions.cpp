// The Wipe effects: the new picture is uncovered in place over the old one (Wipe Bar alone slides
// its halves in).
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

TransitionPlan WipeSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        st.MoveAlong(dir, 2 * st.Step, 2 * st.Step);
        a = std::min(a, float(W));
        b = std::min(b, float(H));
        Surface& bg = *st.Target;
        switch (dir) {
        case 0: CopyInPlace(bg, st.To, Area(0, 0, Rnd(a), H)); break;
        case 1: CopyInPlace(bg, st.To, Area(Rnd(W - a), 0, W, H)); break;
        case 2: CopyInPlace(bg, st.To, Area(0, 0, W, Rnd(b))); break;
        default: CopyInPlace(bg, st.To, Area(0, Rnd(H - b), W, H)); break;
        }
        return TransitionFrame{a < W && b < H, true, st.Pause(st.D)};
    };
}

TransitionPlan WipeBar(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        const int w2 = Rnd(W / 2.0), h2 = Rnd(H / 2.0);
        Surface& ws = st.Work;
        if (dir == 0) { // the top half enters from the right, the bottom half from the left
            a = std::min(st.Moved(a, 4 * st.Step, 1), float(W));
            Blt(ws, Area(Rnd(W - a), 0, W, h2), st.To, Area(0, 0, Rnd(a), h2));
            Blt(ws, Area(0, h2, Rnd(a), H), st.To, Area(Rnd(W - a), h2, W, H));
            CopyInPlace(ws, st.From, Area(0, 0, Rnd(W - a), h2));
            CopyInPlace(ws, st.From, Area(Rnd(a), h2, W, H));
        } else { // the left half enters from the bottom, the right half from the top
            b = std::min(st.Moved(b, 2.5 * st.Step, 1), float(H));
            Blt(ws, Area(0, Rnd(H - b), w2, H), st.To, Area(0, 0, w2, Rnd(b)));
            Blt(ws, Area(w2, 0, W, Rnd(b)), st.To, Area(w2, Rnd(H - b), W, H));
            CopyInPlace(ws, st.From, Area(0, 0, w2, Rnd(H - b)));
            CopyInPlace(ws, st.From, Area(w2, Rnd(b), W, H));
        }
        st.Present();
        return TransitionFrame{a < W && b < H, true, st.Pause(st.D)};
    };
}

TransitionPlan WipeBarnDoor(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"});
    if (dir < 0) return {};
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        st.MoveAlong(dir, st.Step, 0.75 * st.Step);
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& bg = *st.Target;
        switch (dir) {
        case 0: CopyInPlace(bg, st.To, Area(Rnd(w2 - a), 0, Rnd(w2 + a), H).clip(W, H)); break;
        case 1:
            CopyInPlace(bg, st.To, Area(0, 0, Rnd(a), H).clip(W, H));
            CopyInPlace(bg, st.To, Area(Rnd(W - a), 0, W, H).clip(W, H));
            break;
        case 2: CopyInPlace(bg, st.To, Area(0, Rnd(h2 - b), W, Rnd(h2 + b)).clip(W, H)); break;
        default:
            CopyInPlace(bg, st.To, Area(0, 0, W, Rnd(b)).clip(W, H));
            CopyInPlace(bg, st.To, Area(0, Rnd(H - b), W, H).clip(W, H));
            break;
        }
        // The window goes on 5 pixels past the middle; the box stops there.
        const float past = st.Preview ? 0 : 5;
        return TransitionFrame{a < W / 2.0f + past && b < H / 2.0f + past, true, st.Pause(3 * st.D)};
    };
}

namespace {

// Wipe Cross's counters in the window: false once the shape has reached the area's edges.
bool AdvanceCross(TransitionStage& st, int dir) {
    const int W = st.W, H = st.H;
    float& a = st.a;
    float& b = st.b;
    a = Advance(a, st.StepX);
    b = Advance(b, st.StepY);
    const double w2 = W / 2.0, h2 = H / 2.0;
    if (dir == 0) return !(Int(w2 + a) > W || Int(h2 + b) > H);
    if (a >= W / 2.0f && b >= H / 2.0f) return false;
    a = std::min(a, float(W));
    b = std::min(b, float(H));
    return !(Int(w2 - a) <= 0 || Int(h2 - b) <= 0 || Int(w2 + a) >= W || Int(h2 + b) >= H);
}

} // namespace

TransitionPlan WipeCross(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Inside", "Outside"});
    // The window has no frames for another direction; the box keeps the old picture to the end.
    if (dir < 0 && !st.Preview) return {};
    // The counters move at the top of a frame and the end is tested before anything is drawn:
    // they move ahead here for the first frame and after each frame for the next.
    const auto advance = [&st, dir] { return st.Preview ? AdvanceToMiddle(st) : AdvanceCross(st, dir); };
    if (!advance()) return {};
    return [&st, dir, advance] {
        const int W = st.W, H = st.H;
        const float a = st.a, b = st.b;
        const double w2 = W / 2.0, h2 = H / 2.0;
        Surface& ws = st.Work;
        if (dir == 0) { // the new picture grows from the four corners
            BltWhole(ws, st.From);
            CopyInPlace(ws, st.To, Area(0, 0, Rnd(a), Rnd(b)));
            CopyInPlace(ws, st.To, Area(Rnd(W - a), 0, W, Rnd(b)));
            CopyInPlace(ws, st.To, Area(0, Rnd(H - b), Rnd(a), H));
            CopyInPlace(ws, st.To, Area(Rnd(W - a), Rnd(H - b), W, H));
        } else if (dir == 1) { // a cross of the new picture widens; the old one shrinks into the corners
            // The box cuts its upper left corner and lower corners at whole pixels of b.
            const int upperLeftEnd = st.Preview ? Rnd(h2) - Int(b) : Rnd(h2 - b);
            const int lowerStart = st.Preview ? Int(b) + Rnd(h2) : Rnd(h2 + b);
            BltWhole(ws, st.To);
            CopyInPlace(ws, st.From, Area(0, 0, Rnd(w2 - a), upperLeftEnd));
            CopyInPlace(ws, st.From, Area(Rnd(w2 + a), 0, W, Rnd(h2 - b)));
            CopyInPlace(ws, st.From, Area(0, lowerStart, Rnd(w2 - a), H));
            CopyInPlace(ws, st.From, Area(Rnd(w2 + a), lowerStart, W, H));
        }
        if (dir >= 0) st.Present();
        return TransitionFrame{advance(), dir >= 0, st.Pause(5 * st.D)};
    };
}

TransitionPlan WipeBox(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        a = st.Moved(a, st.StepX, 2);
        b = st.Moved(b, st.StepY, 1.46);
        const double w2 = W / 2.0, h2 = H / 2.0;
        if (dir == 0) { // a box of the new picture grows from the centre
            const Area box(Rnd(w2 - a), Rnd(h2 - b), Rnd(w2 + a), Rnd(h2 + b));
            CopyInPlace(*st.Target, st.To, st.Preview ? box : Area(box).clip(W, H));
        } else if (dir == 1) { // the old picture shrinks into a centred box
            BltWhole(st.Work, st.To);
            CopyInPlace(st.Work, st.From, Area(Rnd(a), Rnd(b), Rnd(W - a), Rnd(H - b)));
            st.Present();
        }
        // Another direction draws nothing and ends after the usual frames; the box then shows
        // nothing either.
        return TransitionFrame{a < W / 2.0f || b < H / 2.0f, !st.Preview || dir >= 0,
                               st.Pause(6 * st.D)};
    };
}

TransitionPlan WipeDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        // The window moves the counters before drawing and holds them at the edges; the box moves
        // them after, and its first pass, with both still 0, presents nothing.
        if (!st.Preview) st.MoveCorner(2);
        const bool draws = !st.Preview || a != 0 || b != 0;
        Surface& ws = st.Work;
        BltWhole(ws, st.From);
        if (draws) {
            switch (dir) {
            case 0: CopyInPlace(ws, st.To, Area(0, 0, Rnd(a), Rnd(b))); break;
            case 1: CopyInPlace(ws, st.To, Area(0, Rnd(H - b), Rnd(a), H)); break;
            case 2: CopyInPlace(ws, st.To, Area(Rnd(W - a), 0, W, Rnd(b))); break;
            case 3: CopyInPlace(ws, st.To, Area(Rnd(W - a), Rnd(H - b), W, H)); break;
            default: BltWhole(ws, st.To); break; // the rectangle keeps its set-up value, the whole
            }
            st.Present();
        }
        if (st.Preview) st.MoveBoxCorner(1.46);
        return TransitionFrame{a < W || b < H, draws, st.Pause(3 * st.D)};
    };
}

TransitionPlan WipeBlinds(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    BltWhole(st.Work, st.From);
    // Slats every 20 pixels in the window, every 10 in the box.
    const int pitch = st.Preview ? 10 : 20;
    return [&st, dir, pitch] {
        const int W = st.W, H = st.H;
        const float b = st.b;
        // Slats b + 1 pixels wide; the one that reaches the far edge is cut there.
        for (float a = 0;; a += pitch) {
            const Area slat = dir == 0 ? Area(Rnd(a), 0, Rnd(b + a + 1), H).clip(W, H)
                                       : Area(0, Rnd(a), W, Rnd(b + a + 1)).clip(W, H);
            CopyInPlace(st.Work, st.To, slat);
            if ((dir == 0 ? slat.right == W : slat.bottom == H)) break;
        }
        st.Present();
        st.b = b + 1;
        return TransitionFrame{st.b <= pitch, true, st.Preview ? 10 * st.D : st.D};
    };
}

TransitionPlan WipeStrips(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    // Bands of a fifth of the area; the box's are 16 pixels either way.
    const int band = st.Preview ? 16 : dir == 0 ? Int(st.H / 5.0) : Int(st.W / 5.0);
    if (band < 1) return {};
    BltWhole(st.Work, st.From);
    if (st.Preview) st.a = -2; // the box's first frame still shows the old picture whole
    return [&st, dir, band] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        const double half = band / 2.0;
        if (dir == 0) { // bands across, halves wiped in from the left and from the right
            a = st.Moved(a, 2 * st.Step, 2);
            for (float y = 0; y <= H; y += band) {
                CopyInPlace(st.Work, st.To, Area(0, Rnd(y), Rnd(a), Rnd(half + y)).clip(W, H));
                CopyInPlace(st.Work, st.To, Area(Rnd(W - a), Rnd(half + y), W, Rnd(band + y)).clip(W, H));
            }
        } else { // bands down, halves wiped in from the top and from the bottom
            a = st.Moved(a, 1.5 * st.Step, 2);
            for (float y = 0; y <= W; y += band) {
                CopyInPlace(st.Work, st.To, Area(Rnd(y), 0, Rnd(half + y), Rnd(a)).clip(W, H));
                CopyInPlace(st.Work, st.To, Area(Rnd(half + y), Rnd(H - a), Rnd(band + y), H).clip(W, H));
            }
        }
        st.Present();
        // The window goes on 5 pixels past the edge, and its last frame is composed but shown
        // only by the window's next repaint.
        const float end = (dir == 0 ? W : H) + (st.Preview ? 0 : 5);
        const bool more = a < end;
        return TransitionFrame{more, more || st.Preview, st.Pause(4 * st.D)};
    };
}

} // namespace canterel::transitions
