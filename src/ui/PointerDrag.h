#pragma once

#include <QPoint>
#include <optional>

class QWidget;

namespace canterel {

// Moves or sizes a frameless window by its skin: the drag is handed to the window system's own
// move and size loop, and where there is none (a bare X server, no window manager) the window
// follows the pointer itself.
class PointerDrag {
public:
    explicit PointerDrag(QWidget& window) : window_(window) {}

    // A drag of the window's caption area, or of its sizing grip in the bottom right corner;
    // `cursor` in screen pixels.
    void BeginMove(const QPoint& cursor);
    void BeginSize(const QPoint& cursor);
    // Follows the pointer; false when no drag of the window's own is under way.
    bool MoveTo(const QPoint& cursor);
    void End() { mode_ = Idle; }

private:
    enum Mode { Idle, Moving, Sizing };
    QWidget& window_;
    Mode mode_ = Idle;
    QPoint grip_; // the cursor minus the window's top left corner, or minus its bottom right
};

} // namespace canterel
