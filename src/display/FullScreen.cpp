// The full-screen switch drives the karaoke windows, the player and the playlist directly: it
// is one of the few places above the windows that moves them.
#include "display/FullScreen.h"

#include "ui/Forms.h"
#include "core/MonitorList.h"
#include "ui/WindowZOrder.h"
#include "settings/ThemeClass.h"
#include "ui/WindowShapes.h"
#include "dialogs/LyricOptions.h"
#include "display/CDG.h"
#include "display/DialogsAbove.h"
#include "display/KaraokeBounds.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/PlaybackState.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace canterel {

bool FullScreen = false;
bool FullScreenIsCdg = false;
bool FullScreenIsLyric = false;
bool FullScreenPlayerUp = false;
SavedBounds SavedKaraokeBounds;
SavedBounds SavedListBounds;
qint32 SavedPlayerLeft = 0;
qint32 SavedPlayerTop = 0;

void ResetFullScreenState() {
    FullScreen = FullScreenIsCdg = FullScreenIsLyric = FullScreenPlayerUp = false;
    SavedKaraokeBounds = SavedListBounds = SavedBounds{};
    SavedPlayerLeft = SavedPlayerTop = 0;
}

namespace {

SavedBounds boundsOf(const QWidget& window) {
    const QRect r = window.geometry();
    return {r.x() * TwipsPerPixel, r.y() * TwipsPerPixel, r.width() * TwipsPerPixel,
            r.height() * TwipsPerPixel};
}

void moveTo(QWidget& window, const SavedBounds& b) {
    window.setGeometry(b.Left / TwipsPerPixel, b.Top / TwipsPerPixel, b.Width / TwipsPerPixel,
                       b.Height / TwipsPerPixel);
}

// Under Wayland a window cannot place itself: the compositor puts a full-screen window on the
// screen it is given.
bool windowsPlaceThemselves() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void tickFullScreenItems(bool on) {
    if (QAction* item = form<MENUS>().mnuCDG(0)) item->setChecked(on);
    if (QAction* item = form<MENUS>().mnuKar(1)) item->setChecked(on);
}

// The other windows that may have been kept above the full-screen window.
void dropDialogsFromTop() {
    if (isLoaded<Editor>()) SetWindowZOrder(&form<Editor>(), false);
    if (isLoaded<LyricOptions>()) SetWindowZOrder(&form<LyricOptions>(), false);
    // The information window is made per showing, so it is found among the open windows.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("canterel::frmInfo")) SetWindowZOrder(window, false);
    DropDialogsKeptForFullScreen();
}

void cover(QWidget& window, const QRect& area) {
    if (windowsPlaceThemselves()) {
        window.setGeometry(area);
        return;
    }
    if (QScreen* screen = QGuiApplication::screenAt(area.center())) window.setScreen(screen);
    window.showFullScreen();
}

void bringToFront(QWidget& window) {
    SetWindowZOrder(&window, true);
    window.raise();
}

void enter() {
    const bool cdg = CdgMode;
    QWidget& window = cdg ? static_cast<QWidget&>(form<CDG>()) : form<Lyric>();
    FullScreenIsCdg = cdg;
    FullScreenIsLyric = !cdg;
    SavedKaraokeBounds = boundsOf(window);
    SavedListBounds = boundsOf(form<UserList>());
    SavedPlayerLeft = form<Player>().x() * TwipsPerPixel;
    SavedPlayerTop = form<Player>().y() * TwipsPerPixel;
    FullScreenPlayerUp = false;
    FullScreen = true;
    bringToFront(window); // above the player and playlist, also when they are kept on top
    const QString monitor = Theme->Monitor();
    if (monitor != QLatin1String("Monitor 1 (primary)")) {
        FullScreenIsCdg = false;
        FullScreenIsLyric = false;
    }
    // A monitor that is no longer attached gives the primary one.
    QRect area = MonitorArea(monitor);
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->geometry();
    QWidget& other = cdg ? static_cast<QWidget&>(form<Lyric>()) : form<CDG>();
    other.setGeometry(area);
    cover(window, area);
    tickFullScreenItems(true);
    SetRectRegion(&window);
    // The keys (Esc, F5) go to the window that covers the screen, whichever window asked; a
    // dialog of ours that is open stays above it, and in use, from the start.
    window.activateWindow();
    window.setFocus();
    LiftDialogsAboveKaraoke();
}

void leave() {
    FullScreen = false;
    for (QWidget* window : {static_cast<QWidget*>(&form<Lyric>()), static_cast<QWidget*>(&form<CDG>())}) {
        if (window->isFullScreen()) window->showNormal();
        moveTo(*window, SavedKaraokeBounds);
        SetWindowZOrder(window, false);
    }
    moveTo(form<UserList>(), SavedListBounds);
    form<Player>().move(SavedPlayerLeft / TwipsPerPixel, SavedPlayerTop / TwipsPerPixel);
    if (!Theme->OnTop()) {
        SetWindowZOrder(&form<Player>(), false);
        if (form<UserList>().isVisible()) SetWindowZOrder(&form<UserList>(), false);
    }
    dropDialogsFromTop();
    tickFullScreenItems(false);
    if (Theme->OnTop()) Theme->SetOnTop(true);
}

} // namespace

void ToggleFullScreen() {
    if (FullScreen)
        leave();
    else
        enter();
}

PlayerUpPlace PlacePlayerAtPointer(QPoint pointer, const QRect& screen, QSize player, QSize list) {
    const int half = player.width() / 2;
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    // Mended: the pointer is also kept off the left and top edges, so the player never starts
    // outside the monitor; and the monitor is the one the window covers, not the primary one.
    const int x = std::max(std::min(pointer.x(), right - half), screen.x() + half);
    const int y = std::max(std::min(pointer.y(), bottom - player.height()), screen.y());
    PlayerUpPlace place;
    place.player = QPoint(x - half, y);
    const int below = y + player.height();
    place.list = QPoint(place.player.x(), below + list.height() < bottom ? below : y - list.height());
    return place;
}

void FullScreenClick(QWidget& window) {
    if (!FullScreen) return;
    if (FullScreenPlayerUp) {
        bringToFront(window);
        window.activateWindow();
        FullScreenPlayerUp = false;
        return;
    }
    Player& player = form<Player>();
    UserList& list = form<UserList>();
    const PlayerUpPlace place =
        PlacePlayerAtPointer(QCursor::pos(), window.geometry(), player.size(), list.size());
    // While the player is up the karaoke window is not kept above. A window manager may hold a
    // focused window that covers the screen above every window kept on top (openbox does) and
    // let it down only once the focus has gone, among the windows kept on top, right under the
    // focused player: over the playlist. Not kept on top, it goes under both. The next click
    // puts it back above.
    SetWindowZOrder(&window, false);
    player.move(place.player);
    if (list.isVisible()) {
        list.move(place.list);
        bringToFront(list);
    }
    FullScreenPlayerUp = true;
    bringToFront(player);
    // A window manager lifts the clicked window; the player is lifted above it again.
    player.activateWindow();
}

} // namespace canterel
