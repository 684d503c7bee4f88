/*
 * Setters of the theme object: each stores its value, and the one for staying on top also passes
 * it on to two windows and a menu item.
 */
#include "core/ThemeClass.h"

#include "core/Forms.h"
#include "core/SystemHelpers.h"
#include "platform/text/LeadingNumber.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QAction>
#include <algorithm>

namespace canterel {

std::unique_ptr<ThemeClass> Theme;

void ThemeClass::SetOnTop(bool value) {
    OnTop_ = value;
    SetWindowZOrder(&form<UserList>(), value);
    SetWindowZOrder(&form<Player>(), value);
    if (QAction* item = form<MENUS>().mnuOptions(6)) item->setChecked(value);
}

void ThemeClass::SetLyricsFontSize(qint16& size) {
    // The reference hands the limited size back to the caller: 10 becomes 16, 100 becomes 72.
    size = std::clamp<qint16>(size, 16, 72);
    LyricsFontSize_ = size;
}

void ThemeClass::SetLyricsOffset(double seconds) {
    LyricsOffset_ = platform::RoundHalfEven(seconds, 3);
}

} // namespace canterel
