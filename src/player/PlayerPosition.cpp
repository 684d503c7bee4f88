#include "player/PlayerPosition.h"

#include "core/ErrorReport.h"
#include "core/Registry.h"
#include "display/KaraokeBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace canterel {

bool ListShown = false;
bool ControlsShown = false;

namespace {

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

} // namespace

void RestorePlayerPosition(QWidget& player) {
    const QString stored = GetRegString(ProgramKey, PlayerPositionValue);
    if (stored.isEmpty()) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const double left = (screen.width() - player.width()) * TwipsPerPixel / 2.0 + 2820;
        const double top = (screen.height() - player.height()) * TwipsPerPixel / 2.0;
        player.move(screen.left() + toPixels(left), screen.top() + toPixels(top));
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
        list.setGeometry(player.x(), player.y() + player.height(), player.width(),
                         3000 / TwipsPerPixel);
        return;
    }
    const QStringList fields = stored.split(QLatin1Char(','));
    list.setGeometry(toPixels(twipsField(fields, 0)), toPixels(twipsField(fields, 1)),
                     toPixels(twipsField(fields, 2)), toPixels(twipsField(fields, 3)));
}

QString ListPositionText(const QWidget& list) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(list.x() * TwipsPerPixel)
        .arg(list.y() * TwipsPerPixel)
        .arg(list.width() * TwipsPerPixel)
        .arg(list.height() * TwipsPerPixel);
}

QString PlayerPositionText(const QWidget& player) {
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(player.x() * TwipsPerPixel)
        .arg(player.y() * TwipsPerPixel)
        .arg(player.width() * TwipsPerPixel)
        .arg(player.height() * TwipsPerPixel)
        .arg(flag(ListShown), flag(ControlsShown));
}

} // namespace canterel
