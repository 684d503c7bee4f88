// The Push effects: the new picture slides in and pushes the old one out by the same distance, so
// the two always touch and fill the area.
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

namespace {

// Push Side and Push Bar move `a` across or `b` down: in the window before the frame is drawn and
// held at the edge, in the box after it, one pixel a frame.
template <class Draw>
TransitionPlan Pushing(TransitionStage& st, bool across, int previewPause, Draw draw) {
    return [&st, across, previewPause, draw] {
        const auto move = [&st, across] {
            float& counter = across ? st.a : st.b;
            counter = st.Moved(counter, (across ? 4 : 3) * st.Step, 1);
            if (!st.Preview) counter = std::min(counter, float(across ? st.W : st.H));
        };
        if (!st.Preview) move();
        draw();
        if (st.Preview) move();
        st.Present();
        const bool more = st.Preview ? st.b <= st.H && st.a < st.W : st.a < st.W && st.b < st.H;
        return TransitionFrame{more, true, st.Pause(previewPause)};
    };
}

} // namespace

TransitionPlan PushSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return Pushing(st, dir < 2, st.D, [&st, dir] {
        const int W = st.W, H = st.H;
        const float a = st.a, b = st.b;
        Surface& ws = st.Work;
        switch (dir) {
        case 0:
            Blt(ws, Area(0, 0, Rnd(a), H), st.To, Area(Rnd(W - a), 0, W, H));
            Blt(ws, Area(Rnd(a), 0, W, H), st.From, Area(0, 0, Rnd(W - a), H));
            break;
        case 1:
            Blt(ws, Area(Rnd(W - a), 0, W, H), st.To, Area(0, 0, Rnd(a), H));
            Blt(ws, Area(0, 0, Rnd(W - a), H), st.From, Area(Rnd(a), 0, W, H));
            break;
        case 2:
            Blt(ws, Area(0, 0, W, Rnd(b)), st.To, Area(0, Rnd(H - b), W, H));
            Blt(ws, Area(0, Rnd(b), W, H), st.From, Area(0, 0, W, Rnd(H - b)));
            break;
        default:
            Blt(ws, Area(0, Rnd(H - b), W, H), st.To, Area(0, 0, W, Rnd(b)));
            Blt(ws, Area(0, 0, W, Rnd(H - b)), st.From, Area(0, Rnd(b), W, H));
            break;
        }
    });
}

TransitionPlan PushBar(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    return Pushing(st, dir == 0, Rnd(1.5 * st.D), [&st, dir] {
        const int W = st.W, H = st.H;
        const float a = st.a, b = st.b;
        const int w2 = Rnd(W / 2.0), h2 = Rnd(H / 2.0);
        Surface& ws = st.Work;
        if (dir == 0) { // top half pushed right, bottom half pushed left
            Blt(ws, Area(0, 0, Rnd(a), h2), st.To, Area(Rnd(W - a), 0, W, h2));
            Blt(ws, Area(Rnd(a), 0, W, h2), st.From, Area(0, 0, Rnd(W - a), h2));
            Blt(ws, Area(Rnd(W - a), h2, W, H), st.To, Area(0, h2, Rnd(a), H));
            Blt(ws, Area(0, h2, Rnd(W - a), H), st.From, Area(Rnd(a), h2, W, H));
        } else { // left half pushed down, right half pushed up
            Blt(ws, Area(0, 0, w2, Rnd(b)), st.To, Area(0, Rnd(H - b), w2, H));
            Blt(ws, Area(0, Rnd(b), w2, H), st.From, Area(0, 0, w2, Rnd(H - b)));
            Blt(ws, Area(w2, Rnd(H - b), W, H), st.To, Area(w2, 0, W, Rnd(b)));
            Blt(ws, Area(w2, 0, W, Rnd(H - b)), st.From, Area(w2, Rnd(b), W, H));
        }
    });
}

TransitionPlan PushStrips(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    // Bands of a fifth of the area; the box's are 16 pixels either way.
    const int band = st.Preview ? 16 : dir == 0 ? Int(st.H / 5.0) : Int(st.W / 5.0);
    if (band < 1) return {};
    if (st.Preview) st.a = -1; // the box's first frame still shows the old picture whole
    return [&st, dir, band] {
        const int W = st.W, H = st.H;
        float& a = st.a;
        a = st.Moved(a, 4 * st.Step, 1);
        const double half = band / 2.0;
        Surface& ws = st.Work;
        // Each pair of rectangles is clipped alike, so the two keep the same size.
        const auto push = [&](Area dest, const Surface& from, Area source) {
            Blt(ws, dest.clip(W, H), from, source.clip(W, H));
        };
        if (dir == 0) { // bands across: first halves pushed right, second halves left
            for (float y = 0; y <= H; y += band) {
                const int y0 = Rnd(y), y1 = Rnd(half + y), y2 = Rnd(band + y);
                push(Area(0, y0, Rnd(a), y1), st.To, Area(Rnd(W - a), y0, W, y1));
                push(Area(Rnd(a), y0, W, y1), st.From, Area(0, y0, Rnd(W - a), y1));
                push(Area(Rnd(W - a), y1, W, y2), st.To, Area(0, y1, Rnd(a), y2));
                push(Area(0, y1, Rnd(W - a), y2), st.From, Area(Rnd(a), y1, W, y2));
            }
        } else { // bands down: first halves pushed down, second halves up
            a = std::min(a, float(H));
            for (float y = 0; y <= W; y += band) {
                const int x0 = Rnd(y), x1 = Rnd(half + y), x2 = Rnd(band + y);
                push(Area(x0, 0, x1, Rnd(a)), st.To, Area(x0, Rnd(H - a), x1, H));
                push(Area(x0, Rnd(a), x1, H), st.From, Area(x0, 0, x1, Rnd(H - a)));
                push(Area(x1, Rnd(H - a), x2, H), st.To, Area(x1, 0, x2, Rnd(a)));
                push(Area(x1, 0, x2, Rnd(H - a)), st.From, Area(x1, Rnd(a), x2, H));
            }
        }
        st.Present();
        return TransitionFrame{dir == 0 ? a < W : a < H, true, st.Pause(Rnd(1.5 * st.D))};
    };
}

} // namespace canterel::transitions
