#pragma once

#include "core/WindowDocking.h"

#include <QPoint>
#include <QRect>
#include <vector>

class QWidget;

namespace canterel {

// Whether the window system alone places windows (Wayland): a window cannot move itself there.
bool WindowSystemPlaces();

// The targets a window's edges snap to while it is moved or sized: the primary monitor's work
// area, then every other visible window of the program in the order they were loaded.
std::vector<DockRect> CollectDockWindows(const QWidget& window);

// The window's frame where it stands, asked of the window system: right after a window is shown
// the toolkit's record may still hold the place it read while the window manager was framing it
// (the frame's corner at the screen's origin), and keep it until the window moves again.
QRect StandingFrame(const QWidget& window);

// The work areas of the screens there are now, in the windows' pixels.
std::vector<QRect> ScreenWorkAreas();

// Whether the window where it stands now can be got hold of on one of the screens
// (WindowReach.h); its place is saved only then.
bool StandsWithinReach(const QWidget& window);

// Moves or sizes a frameless window by the mouse with its edges snapping (WindowDocking.h).
// The window starts a drag from its press handler, passes every pointer move and ends the drag
// on the release. Where the window system lets no window place itself (Wayland), the drag is
// handed to the window system: the window moves, without snapping.
class DockDrag {
public:
    explicit DockDrag(QWidget& window) : window_(window) {}

    // A drag of the window's caption area, or of its sizing grip in the bottom right corner;
    // `cursor` in screen pixels.
    void BeginMove(const QPoint& cursor);
    void BeginSize(const QPoint& cursor);
    // Follows the pointer; false when no drag of ours is under way.
    bool MoveTo(const QPoint& cursor);
    void End() { mode_ = Idle; }
    bool Active() const { return mode_ != Idle; }

private:
    enum Mode { Idle, Moving, Sizing };
    QWidget& window_;
    Mode mode_ = Idle;
    QPoint grip_; // the cursor minus the sized corner
};

} // namespace canterel
