/*
 * Hands a drag to the window system where it can; otherwise a Begin call stores an offset and a
 * mode, from which MoveTo works out the window's new place or size.
 */
#include "ui/PointerDrag.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace canterel {

void PointerDrag::BeginMove(const QPoint& cursor) {
    if (QWindow* handle = window_.windowHandle(); handle && handle->startSystemMove()) return;
    grip_ = cursor - window_.pos();
    mode_ = Moving;
}

void PointerDrag::BeginSize(const QPoint& cursor) {
    if (QWindow* handle = window_.windowHandle();
        handle && handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
        return;
    // Offset from the size: cursor x 1000 at width 300 gives 700, so x 1050 gives width 350.
    grip_ = cursor - QPoint(window_.width(), window_.height());
    mode_ = Sizing;
}

bool PointerDrag::MoveTo(const QPoint& cursor) {
    if (mode_ == Idle) return false;
    if (mode_ == Moving) {
        window_.move(cursor - grip_);
        return true;
    }
    const QPoint size = cursor - grip_;
    window_.resize(std::max(size.x(), window_.minimumWidth()), std::max(size.y(), window_.minimumHeight()));
    return true;
}

} // namespace canterel
