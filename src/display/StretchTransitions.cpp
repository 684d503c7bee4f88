// The Stretch effects in the karaoke window: a picture, or halves of one, scaled into rectangles
// that grow or shrink from frame to frame.
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

TransitionPlan StretchSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        if (dir == 0 || dir == 1)
            a = Advance(a, 4 * st.Step);
        else
            b = Advance(b, 3 * st.Step);
        a = std::min(a, float(W));
        b = std::min(b, float(H));
        Surface& bg = *st.Target;
        const BlitRect all = Whole(st.To);
        switch (dir) {
        case 0: Blt(bg, Area(0, 0, Rnd(a), H), st.To, all); break;
        case 1: Blt(bg, Area(Rnd(W - a), 0, W, H), st.To, all); break;
        case 2: Blt(bg, Area(0, 0, W, Rnd(b)), st.To, all); break;
        case 3: Blt(bg, Area(0, Rnd(H - b), W, H), st.To, all); break;
        default: BltWhole(bg, st.To); break; // the rectangle keeps its set-up value, the whole
        }
        return TransitionFrame{a < W && b < H};
    };
}

TransitionPlan StretchDiagonal(TransitionStage& st) {
    const int dir = DirectionIndex(
        st.Detail, {"Left Top", "Bottom Left", "Right Top", "Bottom Right"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        a = std::min(Advance(a, 4 * st.StepX), float(W));
        b = std::min(Advance(b, 4 * st.StepY), float(H));
        Surface& bg = *st.Target;
        const BlitRect all = Whole(st.To);
        switch (dir) {
        case 0: Blt(bg, Area(0, 0, Rnd(a), Rnd(b)).rightAtLeast(1).bottomAtLeast(1), st.To, all); break;
        case 1: Blt(bg, Area(0, Rnd(H - b), Rnd(a), H).rightAtLeast(1), st.To, all); break;
        case 2: Blt(bg, Area(Rnd(W - a), 0, W, Rnd(b)).bottomAtLeast(1), st.To, all); break;
        case 3: Blt(bg, Area(Rnd(W - a), Rnd(H - b), W, H), st.To, all); break;
        default: BltWhole(bg, st.To); break;
        }
        return TransitionFrame{a < W || b < H};
    };
}

TransitionPlan StretchZoom(TransitionStage& st) {
    // Grow from the centre, magnify the middle, then widen the view back to the whole picture.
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

TransitionPlan StretchBox(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Outside", "Inside"});
    return [&st, dir] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        a = Advance(a, 3 * st.StepX);
        b = Advance(b, 3 * st.StepY);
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
        // Another direction draws nothing; the old picture stays.
        return TransitionFrame{a < W || b < H};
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
        if (dir < 2)
            a = Advance(a, 4 * st.Step);
        else
            b = Advance(b, 3 * st.Step);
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
        return TransitionFrame{a < W / 2.0f && b < H / 2.0f};
    };
}

} // namespace canterel::transitions
