#include "player/PlayerPosition.h"

#include "core/ErrorReport.h"
#include "core/Registry.h"
#include "core/WindowReach.h"
#include "display/KaraokeBounds.h"
#include "editor/FirstPlace.h"
#include "player/FirstStartPlace.h"
#include "ui/DockDrag.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace canterel {

bool ListShown = false;
bool ControlsShown = false;

namespace {

// The first places of the playlist under the player and of the karaoke window left of it.
constexpr int FirstListHeightTwips = 3000;
constexpr int FirstKaraokeWidthTwips = 5640;

// A field of a stored position: a whole number of twips.
int twipsField(const QStringList& fields, qsizetype index) {
    if (index >= fields.size()) throw NumberedError(9, "position field missing");
    bool ok = false;
    const qint64 twips = fields[index].trimmed().toLongLong(&ok);
    if (!ok || std::abs(twips) > 100'000'000)
        throw NumberedError(13, "position field not a number");
    return static_cast<int>(twips);
}

int toPixels(double twips) {
    return static_cast<int>(std::floor(twips / TwipsPerPixel));
}

QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The work area of the screen a window stands on, or of the first screen.
QRect workAreaAt(const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void RestorePlayerPosition(QWidget& player, const std::vector<QRect>& controls) {
    const QString stored = GetRegString(ProgramKey, PlayerPositionValue);
    if (stored.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int menuLine = QFontMetrics(QApplication::font("QMenuBar")).height();
        const FirstStartGroup group{
            player.size(), controls, FirstListHeightTwips / TwipsPerPixel,
            FirstKaraokeWidthTwips / TwipsPerPixel,
            controls.empty() ? QSize() : EditorLeastSize.grownBy(FrameAllowance(menuLine))};
        player.move(PlayerFirstPlace(screen->geometry(), screen->availableGeometry(), group));
        ListShown = true;
        return;
    }
    const QStringList fields = stored.split(QLatin1Char(','));
    player.move(toPixels(twipsField(fields, 0)), toPixels(twipsField(fields, 1)));
    if (fields.size() < 5) throw NumberedError(9, "player position has no window flags");
    ListShown = fields[4] == QStringLiteral("1");
    if (fields.size() > 5) ControlsShown = fields[5] == QStringLiteral("1");
}

void RestoreListPosition(QWidget& list, const QWidget& player) {
    const QString stored = GetRegString(ProgramKey, UserListPositionValue);
    if (stored.isEmpty()) {
        const QRect under(player.x(), player.y() + player.height(), player.width(),
                          FirstListHeightTwips / TwipsPerPixel);
        list.setGeometry(KeptOnArea(under, workAreaAt(player)));
        return;
    }
    const QStringList fields = stored.split(QLatin1Char(','));
    list.setGeometry(toPixels(twipsField(fields, 0)), toPixels(twipsField(fields, 1)),
                     toPixels(twipsField(fields, 2)), toPixels(twipsField(fields, 3)));
}

QString ListPositionText(const QWidget& list) {
    const QPoint at = StandingFrame(list).topLeft();
    return QStringLiteral("%1,%2,%3,%4")
        .arg(at.x() * TwipsPerPixel)
        .arg(at.y() * TwipsPerPixel)
        .arg(list.width() * TwipsPerPixel)
        .arg(list.height() * TwipsPerPixel);
}

QString PlayerPositionText(const QWidget& player) {
    const QPoint at = StandingFrame(player).topLeft();
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(at.x() * TwipsPerPixel)
        .arg(at.y() * TwipsPerPixel)
        .arg(player.width() * TwipsPerPixel)
        .arg(player.height() * TwipsPerPixel)
        .arg(flag(ListShown), flag(ControlsShown));
}

} // namespace canterel
