// The notification-area icon: the program hides into it and comes back from it.
#include "player/TrayIcon.h"

#include "ui/Forms.h"
#include "dialogs/LyricOptions.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/PlaybackState.h"
#include "controls/MidiEq.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace canterel {

TrayWindows TrayRemembered;

namespace {

// The window of type T when it is loaded and, with `visibleOnly`, shown.
template <typename T> QWidget* openWindow(bool visibleOnly) {
    if (!isLoaded<T>()) return nullptr;
    QWidget& window = form<T>();
    return !visibleOnly || window.isVisible() ? &window : nullptr;
}

void hide(QWidget* window, bool& remembered) {
    if (!window) return;
    window->hide();
    remembered = true;
}

void showIf(bool remembered, QWidget* window) {
    if (remembered && window) window->show();
}

} // namespace

void HideToTray() {
    form<Player>().hide();
    TrayRemembered = {};
    // The tag editor is application-modal: the minimise button cannot be pressed while it is
    // open. The preferences and the details are modal only when the menus or the editor open
    // them; otherwise they go with the rest.
    hide(openWindow<LyricOptions>(false), TrayRemembered.Options);
    hide(openWindow<Details>(false), TrayRemembered.Details);
    hide(openWindow<MidiEq>(true), TrayRemembered.Controls);
    hide(openWindow<UserList>(true), TrayRemembered.Playlist);
    form<Lyric>().hide();
    if (isLoaded<CDG>()) form<CDG>().hide();
    TrayRemembered.Karaoke = TrayRemembered.Cdg = true;
    hide(openWindow<Editor>(false), TrayRemembered.Editor);
}

void RestoreFromTray(bool resync) {
    form<Player>().show();
    showIf(TrayRemembered.Playlist, openWindow<UserList>(false));
    showIf(TrayRemembered.Editor, openWindow<Editor>(false));
    if (LyricDisplayOn && (resync || TrayRemembered.Karaoke)) form<Lyric>().show();
    if (CdgMode && (resync || TrayRemembered.Cdg)) form<CDG>().show();
    showIf(TrayRemembered.Details, openWindow<Details>(false));
    showIf(TrayRemembered.Options, openWindow<LyricOptions>(false));
    showIf(TrayRemembered.Controls, openWindow<MidiEq>(false));
    if (resync && LyricDisplayOn) form<Lyric>().GetLastPos();
}

void TrayActivated(QSystemTrayIcon::ActivationReason reason) {
    // While the tray menu is up, the icon's clicks are dropped: a second right click does not
    // open it again.
    QMenu* menu = form<MENUS>().TrayMenu();
    if (menu->isVisible()) return;
    // Many desktops report a click and never a double click: either brings the program back.
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
        RestoreFromTray(false);
    if (reason == QSystemTrayIcon::Context) menu->popup(QCursor::pos());
}

// The icon lives as long as the player; where the desktop has no notification area the player's
// minimise button minimises instead.
void Player::AddTrayIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(picture.rect(), SkinNormal.copy(SkinNormal.rect().adjusted(40, 24, -40, -24)));
    }
    tray_ = new QSystemTrayIcon(QIcon(picture), this);
    tray_->setToolTip(QStringLiteral("Kliknij podwójnie aby zobaczeć formę"));
    connect(tray_, &QSystemTrayIcon::activated, this, &TrayActivated);
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

void Player::Minimize() {
    if (tray_ && tray_->isVisible())
        HideToTray();
    else
        showMinimized();
}

} // namespace canterel
