// The player, playlist and controls windows as one group: raised together, and the windows
// docked to the player dragged along with it.
#include "ui/DockDrag.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "controls/MidiEq.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"

#include <QWindow>

namespace canterel {

namespace {

// A window that is not loaded touches nothing: it is given a place no edge can meet.
DockRect placeOf(const QWidget* window) {
    constexpr qint32 Nowhere = -(1 << 30);
    if (!window) return {Nowhere, Nowhere, Nowhere, Nowhere};
    return ToDockRect(window->frameGeometry());
}

template <typename T> T* loaded() {
    return isLoaded<T>() ? &form<T>() : nullptr;
}

} // namespace

QRect Player::DragBar() {
    return {0, 0, 353, 21};
}

void Player::SwitchPlaylist() {
    ListShown = !ListShown;
    form<UserList>().setVisible(ListShown);
}

void Player::SwitchControls() {
    ControlsShown = !ControlsShown;
    if (ControlsShown || isLoaded<MidiEq>()) form<MidiEq>().setVisible(ControlsShown);
}

void Player::RaiseGroup() {
    if (FullScreen) return;
    if (ControlsShown && isLoaded<MidiEq>()) form<MidiEq>().raise();
    if (ListShown) form<UserList>().raise();
    raise();
}

void Player::StartDrag(const QPoint& anchor) {
    if (WindowSystemPlaces()) {
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return;
    }
    DragAnchor = anchor;
    DragActive = true;
    DragOffsets = DockMove(placeOf(this), placeOf(loaded<UserList>()), placeOf(loaded<MidiEq>()));
}

// Hidden windows that were docked move along too.
void Player::DragTo(const QPoint& at) {
    const QPoint step = at - DragAnchor;
    if (!DragActive || step.isNull()) return;
    move(pos() + step);
    const QPoint player = frameGeometry().topLeft();
    if (ListDocked)
        if (UserList* list = loaded<UserList>())
            list->move(player - QPoint(DragOffsets.ListOffsetX, DragOffsets.ListOffsetY));
    if (ControlsDocked)
        if (MidiEq* controls = loaded<MidiEq>())
            controls->move(player - QPoint(DragOffsets.ControlsOffsetX, DragOffsets.ControlsOffsetY));
}

} // namespace canterel
