#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <vector>

// How the player, playlist and controls windows stick together: the edges of a window being
// moved or sized snap to the work area and to the program's other windows, and a window that
// touches the player moves with it. Plain arithmetic on screen pixels; the windows feed it.
namespace canterel {

// A rectangle in screen pixels whose right and bottom lie one past its last pixel, so that two
// windows that touch share an edge value.
struct DockRect {
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    qint32 width() const { return right - left; }
    qint32 height() const { return bottom - top; }
    bool operator==(const DockRect&) const = default;
};
DockRect ToDockRect(const QRect& rect);
QRect ToQRect(const DockRect& rect);

// Edges closer than this (at most 14 pixels) snap.
inline constexpr qint32 SnapDistance = 15;

// The targets of the move under way: index 0 the primary monitor's work area, then the other
// visible windows of the program in the order they were loaded.
extern std::vector<DockRect> DockRects;
// The cursor minus the window's top-left corner during a move.
extern qint32 DragOffsetX, DragOffsetY;
// The last move step snapped across, down. They carry over to the next step and the next drag.
extern bool SnappedX, SnappedY;

enum class SnapMode { Moving = 1, Sizing = 2 };

// The edge a window is sized by: 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom,
// 7 bottom left, 8 bottom right.
using SizingEdge = int;

// Moves the proposed rectangle of a window being moved (its size kept) or sized (only the
// moving sides change) onto the nearest target edges closer than SnapDistance. A snapped moving
// window stays put until the cursor is that far from where it would be unsnapped.
void SnapRect(SnapMode mode, DockRect& rect, SizingEdge edge, const QPoint& cursor);

// The start of a move: the offsets of the cursor in the window, the targets kept.
void StartDockMove(const DockRect& window, const QPoint& cursor, std::vector<DockRect> targets);

// The player's position minus the playlist's and minus the controls window's, in pixels.
struct DockOffsets {
    qint32 ListOffsetX = 0, ListOffsetY = 0, ControlsOffsetX = 0, ControlsOffsetY = 0;
};

// Whether the playlist and the controls window move with the player in the drag being started:
// set by DockMove.
extern bool ListDocked, ControlsDocked;

// The values above as at start: no targets, no drag, nothing snapped or docked.
void ResetDocking();

// Which of the two other windows stands docked to the player: it touches the player (an edge of
// it lies exactly on the opposite edge of the player), or touches the one that does.
struct DockedWindows {
    bool list = false, controls = false;
    bool operator==(const DockedWindows&) const = default;
};
DockedWindows DockedToPlayer(const DockRect& player, const DockRect& list,
                             const DockRect& controls);

// At the start of a player drag: the windows docked to the player (DockedToPlayer), and the
// offsets that keep them in place while the player moves.
DockOffsets DockMove(const DockRect& player, const DockRect& list, const DockRect& controls);

} // namespace canterel
