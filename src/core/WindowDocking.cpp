/*
 * Pulls the edges of a dragged or sized window onto nearby target edges and works out which
 * windows travel with the player. A move begins with StartDockMove, which stores the targets and
 * the cursor's offset; SnapRect then corrects each proposed rectangle against DockRects. The
 * offsets and the two Snapped flags carry state from one step to the next, so the steps of a drag
 * must come in order. DockMove then relies on exactly equal edges, which is what a snap leaves
 * behind.
 */
#include "core/WindowDocking.h"

#include <cstdlib>

namespace canterel {

std::vector<DockRect> DockRects;
qint32 DragOffsetX = 0, DragOffsetY = 0;
bool SnappedX = false, SnappedY = false;
bool ListDocked = false, ControlsDocked = false;

void ResetDocking() {
    DockRects.clear();
    DragOffsetX = DragOffsetY = 0;
    SnappedX = SnappedY = false;
    ListDocked = ControlsDocked = false;
}

// The far sides are summed from width and height because QRect::right() and bottom() name the last
// pixel: left 10 and width 100 give right 110 here, where QRect::right() gives 109.
DockRect ToDockRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const DockRect& rect) {
    return {rect.left, rect.top, rect.width(), rect.height()};
}

namespace {

// Within the snapping distance of `d` across the other axis: only then do edges along this
// axis snap.
bool nearVertically(const DockRect& r, const DockRect& d) {
    return r.bottom > d.top - SnapDistance && r.top < d.bottom + SnapDistance;
}
bool nearHorizontally(const DockRect& r, const DockRect& d) {
    return r.right > d.left - SnapDistance && r.left < d.right + SnapDistance;
}

// The first of the pairs (edge, target) closer than `best` gives the snapped place of `edge`;
// `best` becomes its distance. False when none is close enough.
bool snapEdge(qint32 edge, std::initializer_list<qint32> targets, qint32& best, qint32& snapped) {
    for (qint32 target : targets) {
        const qint32 distance = std::abs(edge - target);
        if (distance < best) {
            best = distance;
            snapped = target;
            return true;
        }
    }
    return false;
}

// One axis of a moving window: its near side (left or top) of size `size` against the
// target's two edges, then its far side. Returns the new near side, or `near` unchanged.
bool snapSpan(qint32 near, qint32 size, qint32 targetNear, qint32 targetFar, qint32& best,
              qint32& placed) {
    qint32 to = 0;
    if (snapEdge(near, {targetNear, targetFar}, best, to)) {
        placed = to;
        return true;
    }
    if (snapEdge(near + size, {targetNear, targetFar}, best, to)) {
        // A window at 290 of size 200 ends at 490; a target edge at 500 is 10 away, so the near
        // side goes to 500 - 200 = 300.
        placed = to - size;
        return true;
    }
    return false;
}

void snapMoving(DockRect& out, const QPoint& cursor) {
    DockRect r = out;
    // After a snapped step the window no longer stands where the cursor would carry it, so that
    // place is rebuilt from the stored offset: cursor 160 and offset 50 give left 110. Without
    // this, small moves could not pull the window off an edge. After an unsnapped step the offset
    // is measured anew.
    if (SnappedX) {
        const qint32 shift = cursor.x() - DragOffsetX - r.left;
        r.left += shift, r.right += shift;
    } else {
        DragOffsetX = cursor.x() - r.left;
    }
    if (SnappedY) {
        const qint32 shift = cursor.y() - DragOffsetY - r.top;
        r.top += shift, r.bottom += shift;
    } else {
        DragOffsetY = cursor.y() - r.top;
    }
    out = r;
    qint32 bx = SnapDistance, by = SnapDistance;
    bool markX = false, markY = false;
    for (const DockRect& d : DockRects) {
        qint32 left = 0, top = 0;
        // Distances are taken from r, the unsnapped place, not from out, and bx shrinks with each
        // hit, so a later target replaces an earlier one only when it is strictly nearer.
        if (nearVertically(r, d) && snapSpan(r.left, r.width(), d.left, d.right, bx, left)) {
            out.left = left, out.right = left + r.width();
            markX = true;
        }
        if (nearHorizontally(r, d) && snapSpan(r.top, r.height(), d.top, d.bottom, by, top)) {
            out.top = top, out.bottom = top + r.height();
            markY = true;
        }
    }
    SnappedX = markX;
    SnappedY = markY;
}

void snapSizing(DockRect& out, SizingEdge edge) {
    const DockRect r = out;
    const bool leftMoves = edge == 1 || edge == 4 || edge == 7;
    const bool topMoves = edge == 3 || edge == 4 || edge == 5;
    qint32 x = leftMoves ? r.left : r.right;
    qint32 y = topMoves ? r.top : r.bottom;
    const qint32 x0 = x, y0 = y;
    qint32 bx = SnapDistance, by = SnapDistance;
    for (const DockRect& d : DockRects) {
        if (nearVertically(r, d)) snapEdge(x0, {d.left, d.right}, bx, x);
        if (nearHorizontally(r, d)) snapEdge(y0, {d.top, d.bottom}, by, y);
    }
    (leftMoves ? out.left : out.right) = x;
    (topMoves ? out.top : out.bottom) = y;
}

bool touches(const DockRect& a, const DockRect& b) {
    return a.bottom == b.top || a.left == b.right || a.top == b.bottom || a.right == b.left;
}

} // namespace

void SnapRect(SnapMode mode, DockRect& rect, SizingEdge edge, const QPoint& cursor) {
    if (mode == SnapMode::Moving)
        snapMoving(rect, cursor);
    else
        snapSizing(rect, edge);
}

void StartDockMove(const DockRect& window, const QPoint& cursor, std::vector<DockRect> targets) {
    DragOffsetX = cursor.x() - window.left;
    DragOffsetY = cursor.y() - window.top;
    DockRects = std::move(targets);
}

DockedWindows DockedToPlayer(const DockRect& player, const DockRect& list,
                             const DockRect& controls) {
    DockedWindows docked{touches(player, list), touches(player, controls)};
    // A window may hang on the player through the other one: with the player's bottom at 100, the
    // list from 100 to 400 and the controls from 400 down, the controls are docked by way of the
    // list.
    if (docked.controls && !docked.list) docked.list = touches(list, controls);
    if (docked.list && !docked.controls) docked.controls = touches(controls, list);
    return docked;
}

DockOffsets DockMove(const DockRect& player, const DockRect& list, const DockRect& controls) {
    const DockedWindows docked = DockedToPlayer(player, list, controls);
    ListDocked = docked.list;
    ControlsDocked = docked.controls;
    // A follower's place is the player's minus its offset: player left 500 and list left 200 give
    // 300, so a player moved to 520 puts the list at 220.
    return {player.left - list.left, player.top - list.top, player.left - controls.left,
            player.top - controls.top};
}

} // namespace canterel
