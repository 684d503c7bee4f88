/*
 * Applies one on-top setting to the playlist window, the player and the options menu's tick.
 */
#include "player/OnTopWindows.h"

#include "ui/Forms.h"
#include "ui/WindowZOrder.h"
#include "settings/ThemeClass.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QAction>

namespace canterel {

void KeepWindowsOnTop(bool onTop) {
    SetWindowZOrder(&form<UserList>(), onTop);
    SetWindowZOrder(&form<Player>(), onTop);
    if (QAction* item = form<MENUS>().mnuOptions(6)) item->setChecked(onTop);
}

void FollowOnTop(ThemeClass& theme) {
    // Applies nothing yet; the windows change at the next signal.
    QObject::connect(&theme, &ThemeClass::onTopChanged, &KeepWindowsOnTop);
}

} // namespace canterel
