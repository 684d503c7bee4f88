// The Push effects in the 112 x 80 preview box.
#include "display/TransitionFamilies.h"

namespace canterel::transitions::preview {

// Builds each frame from two abutting rectangles, one for each picture, and gives an empty plan
// for a direction not in the list. The plan holds the stage by reference and keeps its progress in
// the stage's counters, so the stage must outlive it.
TransitionPlan PushSide(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Left", "Right", "Top", "Bottom"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        // The rectangles are built from the counters before they move.
        const int a = c, b = Rnd(s), rest = Rnd(80 - s);
        Area newPart(0, 0, 0, 0), newSource(0, 0, 0, 0), oldPart(0, 0, 0, 0), oldSource(0, 0, 0, 0);
        switch (dir) {
        case 0:
            // With a = 10, the new picture's columns 102 to 112 land on 0 to 10, and the old
            // picture's columns 0 to 102 land on 10 to 112.
            newPart = Area(0, 0, a, 80), newSource = Area(112 - a, 0, 112, 80);
            oldPart = Area(a, 0, 112, 80), oldSource = Area(0, 0, 112 - a, 80);
            break;
        case 1:
            newPart = Area(112 - a, 0, 112, 80), newSource = Area(0, 0, a, 80);
            oldPart = Area(0, 0, 112 - a, 80), oldSource = Area(a, 0, 112, 80);
            break;
        case 2:
            newPart = Area(0, 0, 112, b), newSource = Area(0, rest, 112, 80);
            oldPart = Area(0, b, 112, 80), oldSource = Area(0, 0, 112, rest);
            break;
        default:
            newPart = Area(0, rest, 112, 80), newSource = Area(0, 0, 112, b);
            oldPart = Area(0, 0, 112, rest), oldSource = Area(0, b, 112, 80);
            break;
        }
        if (dir < 2)
            ++c;
        else
            s += 1;
        Blt(st.Work, newPart, st.To, newSource);
        Blt(st.Work, oldPart, st.From, oldSource);
        st.Present();
        // The counter has already moved when it is tested; the other one keeps its starting value,
        // so it is the direction's own counter that ends the run.
        return TransitionFrame{s <= 80 && c < 112, true, st.D};
    };
}

TransitionPlan PushBar(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        float& s = st.s;
        Surface& ws = st.Work;
        if (dir == 0) {
            // `a` takes the value before the step, so the four copies share one offset. With a =
            // 10 the top half shows new columns 102 to 112 at the left edge, the bottom half new
            // columns 0 to 10 at the right edge.
            const int a = c++;
            Blt(ws, Area(0, 0, a, 40), st.To, Area(112 - a, 0, 112, 40));
            Blt(ws, Area(a, 0, 112, 40), st.From, Area(0, 0, 112 - a, 40));
            Blt(ws, Area(112 - a, 40, 112, 80), st.To, Area(0, 40, a, 80));
            Blt(ws, Area(0, 40, 112 - a, 80), st.From, Area(a, 40, 112, 80));
        } else {
            const int b = Rnd(s), rest = Rnd(80 - s);
            s += 1;
            Blt(ws, Area(0, 0, 56, b), st.To, Area(0, rest, 56, 80));
            Blt(ws, Area(0, b, 56, 80), st.From, Area(0, 0, 56, rest));
            Blt(ws, Area(56, rest, 112, 80), st.To, Area(56, 0, 112, b));
            Blt(ws, Area(56, 0, 112, rest), st.From, Area(56, b, 112, 80));
        }
        st.Present();
        return TransitionFrame{s <= 80 && c < 112, true, Rnd(1.5 * st.D)};
    };
}

// Both directions run on `c` here, and each 16-pixel band is split into halves of 8 that are
// pushed opposite ways.
TransitionPlan PushStrips(TransitionStage& st) {
    const int dir = DirectionIndex(st.Detail, {"Horizontal", "Vertical"});
    if (dir < 0) return {};
    return [&st, dir] {
        int& c = st.c;
        const int a = c;
        Surface& ws = st.Work;
        if (dir == 0) {
            for (int y = 0; y <= 80; y += 16) {
                const int y1 = y + 8, y2 = y + 16;
                Blt(ws, Area(0, y, a, y1), st.To, Area(112 - a, y, 112, y1));
                Blt(ws, Area(a, y, 112, y1), st.From, Area(0, y, 112 - a, y1));
                Blt(ws, Area(112 - a, y1, 112, y2), st.To, Area(0, y1, a, y2));
                Blt(ws, Area(0, y1, 112 - a, y2), st.From, Area(a, y1, 112, y2));
            }
        } else {
            for (int x = 0; x <= 112; x += 16) {
                const int x1 = x + 8, x2 = x + 16;
                Blt(ws, Area(x, 0, x1, a), st.To, Area(x, 80 - a, x1, 80));
                Blt(ws, Area(x, a, x1, 80), st.From, Area(x, 0, x1, 80 - a));
                Blt(ws, Area(x1, 80 - a, x2, 80), st.To, Area(x1, 0, x2, a));
                Blt(ws, Area(x1, 0, x2, 80 - a), st.From, Area(x1, a, x2, 80));
            }
        }
        st.Present();
        // Tested after the drawing but before the step, so the frame with `a` at 112 (80 for
        // Vertical), the new picture whole, is shown before the run ends.
        if (c >= (dir == 0 ? 112 : 80)) return TransitionFrame{false};
        ++c;
        return TransitionFrame{true, true, Rnd(1.5 * st.D)};
    };
}

} // namespace canterel::transitions::preview
