// The CD+G window's keys and mouse: transport keys, full screen, the popup menu, moving and
// sizing by the skin, and bringing the player up over the full-screen window.
#include "display/CDG.h"

#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "display/KaraokeBounds.h"
#include "engine/Transport.h"
#include "player/MENUS.h"

#include <QKeyEvent>
#include <QMenu>

namespace canterel {
namespace {

constexpr int SizerMinWidth = 4500 / TwipsPerPixel;
constexpr int SizerMinHeight = 3795 / TwipsPerPixel;

} // namespace

// Each transport key acts only when the player is not already in the state it asks for. Esc leaves
// full screen and never enters it, and is consumed either way; keys not listed go to QWidget,
// which lets a parent have them.
void CDG::keyPressEvent(QKeyEvent* event) {
    const QString& state = replay_.ReplayState();
    switch (event->key()) {
    case Qt::Key_X:
        if (state != ReplayPlay) PlaySong(false);
        break;
    case Qt::Key_C:
        if (state != ReplayPause) PauseSong();
        break;
    case Qt::Key_V:
        if (state != ReplayStop) StopSong();
        break;
    case Qt::Key_F5:
        ToggleFullScreen();
        break;
    case Qt::Key_Escape:
        if (FullScreen) ToggleFullScreen();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Qt sends a press before the double click, so in full screen FullScreenClick has already run once
// when this toggles. QWidget's own handler would pass the second press to mousePressEvent, so it
// is not called.
void CDG::mouseDoubleClickEvent(QMouseEvent* event) {
    if (ScreenRect().contains(event->position().toPoint())) ToggleFullScreen();
}

void CDG::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    if (left && !FullScreen && frame_.OnTopBar(at)) {
        // The move events that follow keep KaraokeBounds.
        drag_.BeginMove(event->globalPosition().toPoint());
        return;
    }
    if (left && frame_.Sizer().contains(at)) {
        if (width() >= SizerMinWidth || height() >= SizerMinHeight)
            drag_.BeginSize(event->globalPosition().toPoint());
        return;
    }
    if (ScreenRect().contains(at)) screenMouseDown(event);
}

void CDG::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.MoveTo(event->globalPosition().toPoint())) QWidget::mouseMoveEvent(event);
}

void CDG::mouseReleaseEvent(QMouseEvent* event) {
    drag_.End();
    QWidget::mouseReleaseEvent(event);
}

// enter() sets FullScreen before it moves the window and leave() clears it before moving back, so
// the move to the monitor is skipped here and the return is recorded.
void CDG::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!FullScreen) rememberBounds();
}

void CDG::screenMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        form<MENUS>().mnCDG()->popup(event->globalPosition().toPoint());
        return;
    }
    // FullScreenClick returns at once outside full screen, so a left click on the windowed picture
    // does nothing.
    if (event->button() == Qt::LeftButton) FullScreenClick(*this);
}

} // namespace canterel
