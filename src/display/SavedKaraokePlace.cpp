/*
 * Reads the karaoke window's stored place and turns it into a frame, in twips or in pixels.
 * StoredLyricBounds gathers the stored values, the desktop and the defaults into one
 * LyricPlacement and leaves the decision to LyricWindowPosition. SavedKaraokeFrame leaves early on
 * a first run, which is why it can pass an empty player corner and work area: they count only
 * then.
 */
#include "display/SavedKaraokePlace.h"

#include "core/Registry.h"
#include "display/KaraokeBounds.h"
#include "lyrics/LyricsSettings.h"
#include "platform/registry/RegistryStore.h"
#include "player/PlayerPosition.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace canterel {

namespace {

// The virtual geometry spans all the screens, so its origin can be negative when one stands left
// of or above the primary.
QRect desktopTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
    return {desk.x() * TwipsPerPixel, desk.y() * TwipsPerPixel, desk.width() * TwipsPerPixel,
            desk.height() * TwipsPerPixel};
}

} // namespace

bool FirstRunPlaces() {
    const platform::RegistryBatch batch; // the settings file read once for both values
    return GetRegString(ProgramKey, UserListPositionValue).isEmpty() &&
           GetRegString(ProgramKey, PlayerPositionValue).isEmpty();
}

TwipBounds StoredLyricBounds(QPoint player, qint32 stackedHeight, const QRect& workArea) {
    LyricPlacement placement;
    {
        // The block ends the batch before the place is worked out; FirstRunPlaces opens its own
        // batch inside this one.
        const platform::RegistryBatch batch; // the settings file read once for the three values
        placement.stored = GetRegString(ProgramKey, KaraokePositionValue);
        placement.firstRun = FirstRunPlaces();
    }
    placement.playerLeft = player.x();
    placement.playerTop = player.y();
    placement.defaultHeight = stackedHeight;
    // The window's font is the karaoke font the settings give.
    placement.printedWidth = [] {
        // Runs only when the callable is called, so the font is not measured here.
        return QFontMetrics(SettingsKaraokeFont())
                   .horizontalAdvance(QStringLiteral("Karaoke Lyrics Window")) *
               TwipsPerPixel;
    };
    placement.desktop = desktopTwips();
    placement.workArea = workArea;
    return LyricWindowPosition(placement);
}

std::optional<QRect> SavedKaraokeFrame(qint32 stackedHeight) {
    if (FirstRunPlaces()) return std::nullopt;
    const TwipBounds bounds = StoredLyricBounds(QPoint(), stackedHeight, QRect());
    return QRect(bounds.Left / TwipsPerPixel, bounds.Top / TwipsPerPixel,
                 bounds.Width / TwipsPerPixel, bounds.Height / TwipsPerPixel);
}

} // namespace canterel
