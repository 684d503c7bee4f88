#include "player/PlayerPosition.h"

#include "controls/MidiEq.h"
#include "core/ErrorReport.h"
#include "core/Registry.h"
#include "core/WindowReach.h"
#include "display/KaraokeBounds.h"
#include "display/SavedKaraokePlace.h"
#include "editor/FirstPlace.h"
#include "platform/registry/RegistryStore.h"
#include "player/FirstStartPlace.h"
#include "ui/DockDrag.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>
#include <optional>

namespace canterel {

bool ListShown = false;
bool ControlsShown = false;

namespace {

// The first places of the playlist under the player and of the karaoke window left of it.
constexpr int FirstListHeightTwips = 3000;
constexpr int FirstKaraokeWidthTwips = 5640;

// A field of a stored position: a whole number of twips; none when missing or not one.
std::optional<int> twipsField(const QStringList& fields, qsizetype index) {
    if (index >= fields.size()) return std::nullopt;
    bool ok = false;
    const qint64 twips = fields[index].trimmed().toLongLong(&ok);
    if (!ok || std::abs(twips) > 100'000'000) return std::nullopt;
    return static_cast<int>(twips);
}

// Throws unless the first `count` fields of a stored position are whole numbers of twips.
void checkFields(const QStringList& fields, qsizetype count) {
    for (qsizetype index = 0; index < count; ++index) {
        if (index >= fields.size()) throw NumberedError(9, "position field missing");
        if (!twipsField(fields, index)) throw NumberedError(13, "position field not a number");
    }
}

int toPixels(double twips) {
    return static_cast<int>(std::floor(twips / TwipsPerPixel));
}

// The frame a stored position gives, in pixels: its left and top with `size`, or with its own
// width and height when there is no size; none without a value or with one of the wrong form.
std::optional<QRect> savedFrame(const QString& name, const std::optional<QSize>& size) {
    const QString stored = GetRegString(ProgramKey, name);
    if (stored.isEmpty()) return std::nullopt;
    const QStringList fields = stored.split(QLatin1Char(','));
    std::vector<int> pixels;
    for (qsizetype index = 0; index < (size ? 2 : 4); ++index) {
        const std::optional<int> twips = twipsField(fields, index);
        if (!twips) return std::nullopt;
        pixels.push_back(toPixels(*twips));
    }
    return size ? QRect(QPoint(pixels[0], pixels[1]), *size)
                : QRect(pixels[0], pixels[1], pixels[2], pixels[3]);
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

GroupFrames StartFrames(const QWidget* player) {
    const platform::RegistryBatch batch; // the settings file read once for the four values
    const std::optional<QRect> list = savedFrame(UserListPositionValue, std::nullopt);
    // The karaoke window's height when none is stored, as its load takes it: the player's and
    // the playlist's, which is as saved or at its first height.
    const int stacked = player ? player->height() * TwipsPerPixel +
                                     (list ? list->height() * TwipsPerPixel : FirstListHeightTwips)
                               : StackedWindowsTwips;
    return BroughtWithinReach(
        {player ? savedFrame(PlayerPositionValue, player->size()) : std::nullopt, list,
         savedFrame(EqPositionValue, MidiEq::DesignedSize), SavedKaraokeFrame(stacked)},
        ScreenWorkAreas());
}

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
    checkFields(fields, 2);
    player.move(StartFrames(&player).player.value().topLeft());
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
    checkFields(stored.split(QLatin1Char(',')), 4);
    list.setGeometry(StartFrames(&player).list.value());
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
