// The full-screen switch drives the karaoke windows, the player and the playlist directly: it
// is one of the few places above the windows that moves them.
#include "core/FullScreen.h"

#include "core/Forms.h"
#include "core/MonitorList.h"
#include "core/SystemHelpers.h"
#include "core/ThemeClass.h"
#include "core/WindowShapes.h"
#include "display/CDG.h"
#include "display/KaraokeBounds.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/PlaybackState.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace canterel {

bool FullScreen = false;
bool FullScreenIsCdg = false;
bool FullScreenIsLyric = false;
bool FullScreenPlayerUp = false;
// Filled by enter() and read by leave(), in twips like the other saved places. One rectangle
// serves both karaoke windows.
SavedBounds SavedKaraokeBounds;
SavedBounds SavedListBounds;
qint32 SavedPlayerLeft = 0;
qint32 SavedPlayerTop = 0;

namespace {

SavedBounds boundsOf(const QWidget& window) {
    const QRect r = window.geometry();
    return {r.x() * TwipsPerPixel, r.y() * TwipsPerPixel, r.width() * TwipsPerPixel,
            r.height() * TwipsPerPixel};
}

// Undoes boundsOf(): dividing by the factor it multiplied by gives the window its pixels back.
void moveTo(QWidget& window, const SavedBounds& b) {
    window.setGeometry(b.Left / TwipsPerPixel, b.Top / TwipsPerPixel, b.Width / TwipsPerPixel,
                       b.Height / TwipsPerPixel);
}

void tickFullScreenItems(bool on) {
    if (QAction* item = form<MENUS>().mnuCDG(0)) item->setChecked(on);
    if (QAction* item = form<MENUS>().mnuKar(1)) item->setChecked(on);
}

void enter() {
    const bool cdg = CdgMode;
    QWidget& window = cdg ? static_cast<QWidget&>(form<CDG>()) : form<Lyric>();
    FullScreenIsCdg = cdg;
    FullScreenIsLyric = !cdg;
    // The place has to be read before the setGeometry() calls below, or leave() would put the
    // windows back at full-screen size.
    SavedKaraokeBounds = boundsOf(window);
    SavedListBounds = boundsOf(form<UserList>());
    SavedPlayerLeft = form<Player>().x() * TwipsPerPixel;
    SavedPlayerTop = form<Player>().y() * TwipsPerPixel;
    FullScreenPlayerUp = false;
    FullScreen = true;
    SetWindowZOrder(&window, true);
    const QString monitor = Theme->Monitor();
    // For any other name both flags drop again while FullScreen stays true, so two false flags do
    // not mean that no window is full screen. "Monitor 2 (primary)" counts as another name here
    // too.
    if (monitor != QLatin1String("Monitor 1 (primary)")) {
        FullScreenIsCdg = false;
        FullScreenIsLyric = false;
    }
    QRect area = MonitorArea(monitor);
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->geometry();
    // Both windows take the area, but only the one CdgMode chose is passed to SetWindowZOrder()
    // and SetRectRegion().
    form<CDG>().setGeometry(area);
    form<Lyric>().setGeometry(area);
    tickFullScreenItems(true);
    SetRectRegion(&window);
}

void leave() {
    FullScreen = false;
    // enter() resized both windows, so both go back, to the one place saved from the window then
    // in use; the other's own earlier place is not kept.
    for (QWidget* window : {static_cast<QWidget*>(&form<Lyric>()), static_cast<QWidget*>(&form<CDG>())}) {
        moveTo(*window, SavedKaraokeBounds);
        SetWindowZOrder(window, false);
    }
    moveTo(form<UserList>(), SavedListBounds);
    form<Player>().move(SavedPlayerLeft / TwipsPerPixel, SavedPlayerTop / TwipsPerPixel);
    if (!Theme->OnTop()) {
        SetWindowZOrder(&form<Player>(), false);
        if (form<UserList>().isVisible()) SetWindowZOrder(&form<UserList>(), false);
    }
    if (isLoaded<Editor>()) SetWindowZOrder(&form<Editor>(), false);
    tickFullScreenItems(false);
    // Comes last because the calls above have just passed false for the karaoke windows; with
    // OnTop set, the setting is applied again after them.
    if (Theme->OnTop()) Theme->SetOnTop(true);
}

} // namespace

void ToggleFullScreen() {
    if (FullScreen)
        leave();
    else
        enter();
}

} // namespace canterel
