/*
 * Drags and sizes windows by the mouse and tells where they stand. A drag begins by recording the
 * frame, the cursor and the snap targets, and each MoveTo then works out a new rectangle, snaps it
 * and applies it until End. On Wayland the window system takes over at the start, so the mode
 * stays Idle and MoveTo answers false.
 */
#include "ui/DockDrag.h"

#include "core/WindowReach.h"
#include "platform/gfx/ServerPlace.h"
#include "ui/Forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace canterel {

bool WindowSystemPlaces() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::vector<DockRect> CollectDockWindows(const QWidget& window) {
    std::vector<DockRect> targets;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        targets.push_back(ToDockRect(screen->availableGeometry()));
    for (const QWidget* other : LoadedForms())
        if (other != &window && other->isWindow() && other->isVisible())
            targets.push_back(ToDockRect(other->frameGeometry()));
    return targets;
}

QRect StandingFrame(const QWidget& window) {
    QRect frame = window.frameGeometry();
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible()) return frame;
    const std::optional<QPoint> origin = platform::gfx::ServerWindowOrigin(*handle);
    // The server gives the origin of the client area, so the frame's margins are taken off: origin
    // (104,130) with margins 4 and 30 puts the frame at (100,100).
    if (origin) frame.moveTopLeft(*origin - (window.geometry().topLeft() - frame.topLeft()));
    return frame;
}

std::vector<QRect> ScreenWorkAreas() {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

bool StandsWithinReach(const QWidget& window) {
    return WithinReach(StandingFrame(window), ScreenWorkAreas());
}

void DockDrag::BeginMove(const QPoint& cursor) {
    if (WindowSystemPlaces()) {
        if (QWindow* handle = window_.windowHandle()) handle->startSystemMove();
        return;
    }
    StartDockMove(ToDockRect(StandingFrame(window_)), cursor, CollectDockWindows(window_));
    mode_ = Moving;
}

void DockDrag::BeginSize(const QPoint& cursor) {
    if (WindowSystemPlaces()) {
        if (QWindow* handle = window_.windowHandle())
            handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return;
    }
    const DockRect r = ToDockRect(StandingFrame(window_));
    StartDockMove(r, cursor, CollectDockWindows(window_));
    // Keeps the corner from jumping to the cursor: a press at (495,397) on corner (500,400) gives
    // (-5,-3), which MoveTo subtracts again.
    grip_ = cursor - QPoint(r.right, r.bottom);
    mode_ = Sizing;
}

bool DockDrag::MoveTo(const QPoint& cursor) {
    if (mode_ == Idle) return false;
    DockRect r = ToDockRect(window_.frameGeometry());
    if (mode_ == Moving) {
        // Taken before left and top change, since the size is derived from the edges.
        const qint32 width = r.width(), height = r.height();
        r.left = cursor.x() - DragOffsetX, r.top = cursor.y() - DragOffsetY;
        r.right = r.left + width, r.bottom = r.top + height;
        SnapRect(SnapMode::Moving, r, 0, cursor);
        window_.move(r.left, r.top);
        return true;
    }
    const QPoint corner = cursor - grip_;
    // The top left corner stays put; a cursor dragged past it leaves the window at its minimum
    // size.
    r.right = std::max(corner.x(), r.left + window_.minimumWidth());
    r.bottom = std::max(corner.y(), r.top + window_.minimumHeight());
    constexpr SizingEdge BottomRight = 8;
    SnapRect(SnapMode::Sizing, r, BottomRight, cursor);
    // setGeometry takes the client area, which matches the frame rectangle only because the window
    // is frameless.
    window_.setGeometry(ToQRect(r));
    return true;
}

} // namespace canterel
