// Custom Checkboard and Poker: unscaled copies through a brick pattern, and the two pictures
// shuffled past each other like cards.
#include "display/TransitionFamilies.h"

namespace canterel::transitions {

TransitionPlan CustomCheckboard(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    BltWhole(st.Work, st.From);
    // Cells of a fifth of the area; the box's are 24 pixels whatever the speed, filled one pixel
    // a frame from an empty first frame.
    const int cell = st.Preview ? 24 : Int(std::min(st.W, st.H) / 5.0);
    // A cell under a pixel would never fill.
    if (dir < 0 || cell < 1) return {};
    return [&st, dir, cell, p = st.Preview ? -1.0f : 0.0f]() mutable {
        const int W = st.W, H = st.H;
        const double half = cell / 2.0;
        p = st.Moved(p, 2 * st.Step, 1);
        const auto piece = [&st](const Area& r) { CopyInPlace(st.Work, st.To, r); };
        // A loop of single-precision values, its end fixed when it starts.
        const auto up = [](float from, float to, int step, auto body) {
            for (float v = from; v <= to; v += step) body(v);
        };
        const auto down = [](float from, float to, int step, auto body) {
            for (float v = from; v >= to; v -= step) body(v);
        };
        const auto fill = [&] { p = std::min(p, float(cell)); };
        switch (dir) {
        case 0: // bricks fill from their left edges
            up(float(-half), float(W), cell, [&](float x) {
                up(0, float(H), cell, [&](float y) {
                    fill();
                    piece(Area(Rnd(x), Rnd(y), Rnd(x + p), Rnd(y + half))
                              .leftAtLeast(0).rightAtMost(W).bottomAtMost(H).topAtMostBottom());
                    piece(Area(Rnd(x + half), Rnd(y + half), Rnd(x + half + p), Rnd(y + cell))
                              .rightAtMost(W).leftAtMostRight().bottomAtMost(H).topAtMostBottom());
                });
            });
            break;
        case 1: // from their right edges
            down(float(W + half), 0, cell, [&](float x) {
                up(0, float(H), cell, [&](float y) {
                    fill();
                    piece(Area(Rnd(x - p), Rnd(y), Rnd(x), Rnd(y + half))
                              .leftAtLeast(0).rightAtLeastLeft().rightAtMost(W).bottomAtMost(H)
                              .topAtMostBottom());
                    piece(Area(Rnd(x - half - p), Rnd(y + half), Rnd(x - half), Rnd(y + cell))
                              .leftAtLeast(0).rightAtLeastLeft().rightAtMost(W).bottomAtMost(H));
                });
            });
            break;
        case 2: // columns of bricks filling from their top edges
            up(float(-half), float(H), cell, [&](float y) {
                up(0, float(W), cell, [&](float x) {
                    fill();
                    piece(Area(Rnd(x), Rnd(y), Rnd(x + half), Rnd(y + p))
                              .topAtLeast(0).bottomAtLeastTop().rightAtMost(W).bottomAtMost(H)
                              .leftAtMostRight());
                    piece(Area(Rnd(x + half), Rnd(y + half), Rnd(x + cell), Rnd(y + half + p))
                              .bottomAtMost(H).topAtMostBottom().rightAtMost(W).leftAtMostRight());
                });
            });
            break;
        default: // from their bottom edges
            down(float(H + half), 0, cell, [&](float y) {
                up(0, float(W), cell, [&](float x) {
                    fill();
                    piece(Area(Rnd(x), Rnd(y - p), Rnd(x + half), Rnd(y))
                              .topAtLeast(0).bottomAtMost(H).rightAtMost(W).leftAtMostRight());
                    piece(Area(Rnd(x + half), Rnd(y - half - p), Rnd(x + cell), Rnd(y - half))
                              .topAtLeast(0).bottomAtLeastTop().rightAtMost(W).leftAtMostRight());
                });
            });
            break;
        }
        st.Present();
        return TransitionFrame{p < cell, true, st.Preview ? 30 : 0};
    };
}

TransitionPlan Poker(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Vertical", "Horizontal"});
    if (dir < 0) return {};
    return [&st, dir, front = false]() mutable {
        const int W = st.W, H = st.H;
        float& a = st.a;
        float& b = st.b;
        Surface& ws = st.Work;
        bool more = true;
        if (dir == 0) {
            b = st.Moved(b, 1.5 * st.Step, 1);
            if (!front) { // the old picture slides up in front, the new one down behind it
                Blt(ws, Area(0, Rnd(b), W, H), st.To, Area(0, 0, W, Rnd(H - b)));
                Blt(ws, Area(0, 0, W, Rnd(H - b)), st.From, Area(0, Rnd(b), W, H));
                front = !(b < H / 2.0f);
            } else { // the new picture in front slides back into place
                Blt(ws, Area(0, 0, W, Rnd(b)).bottomAtMost(H), st.From,
                    Area(0, Rnd(H - b), W, H).topAtLeast(0));
                Blt(ws, Area(0, Rnd(H - b), W, H).topAtLeast(0), st.To,
                    Area(0, 0, W, Rnd(b)).bottomAtMost(H));
                more = st.Preview ? b < H : b <= H;
            }
        } else {
            a = st.Moved(a, 2 * st.Step, 1);
            if (!front) {
                Blt(ws, Area(Rnd(a), 0, W, H), st.To, Area(0, 0, Rnd(W - a), H));
                Blt(ws, Area(0, 0, Rnd(W - a), H), st.From, Area(Rnd(a), 0, W, H));
                front = !(a < W / 2.0f);
            } else {
                Blt(ws, Area(0, 0, Rnd(a), H).rightAtMost(W), st.From,
                    Area(Rnd(W - a), 0, W, H).leftAtLeast(0));
                Blt(ws, Area(Rnd(W - a), 0, W, H).leftAtLeast(0), st.To,
                    Area(0, 0, Rnd(a), H).rightAtMost(W));
                more = st.Preview ? a < W : a <= W;
            }
        }
        st.Present();
        // The box stops with the new picture in place; the window draws one frame past it.
        return TransitionFrame{more, true, st.Pause(3 * st.D)};
    };
}

} // namespace canterel::transitions
