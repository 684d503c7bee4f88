/*
 * Works out the karaoke window's opening bounds from stored text and turns bounds back into that
 * text. Defaults come first, stored fields overwrite them one by one, negative corners and narrow
 * widths are then corrected, and a first run replaces the corner last. The desktop, work area and
 * player position all come in through the placement.
 */
#include "display/LyricWindowPosition.h"

#include "core/WindowReach.h"
#include "platform/text/LeadingNumber.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace canterel {

namespace {

constexpr qint32 DefaultWidth = 5640;
constexpr qint32 NarrowestWidth = 2000;
constexpr qint32 MinimumWidth = 5100; // the resize handler's smallest window
constexpr qint32 MinimumHeight = 2400;

// A stored number, rounded half to even; beyond 16 bits it is still taken as a 32-bit number
// (the caller keeps such values on the desktop).
qint32 StoredNumber(const QString& text, bool& wide) {
    const double value = platform::RoundHalfEven(platform::LeadingNumber(text));
    constexpr double most = std::numeric_limits<qint32>::max();
    // Clamped before the cast below, as converting a double outside the 32-bit range is undefined.
    const double clamped = std::clamp(value, -most, most);
    wide = std::abs(clamped) > std::numeric_limits<qint16>::max();
    return static_cast<qint32>(clamped);
}

} // namespace

TwipBounds LyricWindowPosition(const LyricPlacement& placement) {
    TwipBounds bounds{0, 0, DefaultWidth, placement.defaultHeight};
    if (!placement.stored.isEmpty()) {
        const QStringList parts = placement.stored.split(QLatin1Char(','));
        qint32* fields[] = {&bounds.Left, &bounds.Top, &bounds.Width, &bounds.Height};
        const QRect& desk = placement.desktop;
        // QRect's right() and bottom() lie one short of the edge, hence the + 1. On a desktop
        // 28800 wide starting at 0, a stored left of 40000 becomes 28800 - 5100 = 23700, while
        // 32000 fits 16 bits and stays.
        const qint32 limits[] = {desk.right() + 1 - MinimumWidth, desk.bottom() + 1 - MinimumHeight,
                                 desk.width(), desk.height()};
        for (int i = 0; i < 4 && i < parts.size(); ++i) {
            // An empty field keeps its default: "300,,6000" sets left and width only.
            if (parts[i].isEmpty()) continue;
            bool wide = false;
            const qint32 value = StoredNumber(parts[i], wide);
            *fields[i] = wide ? std::min(value, std::max(0, limits[i])) : value;
        }
    }
    bounds.Left = std::max(0, bounds.Left);
    bounds.Top = std::max(0, bounds.Top);
    if (bounds.Width < NarrowestWidth)
        bounds.Width = placement.printedWidth ? placement.printedWidth() : 0;
    if (placement.firstRun) {
        // Set after the clamp to 0, so left can be negative here: a player at 3000 gives -2640.
        bounds.Left = placement.playerLeft - DefaultWidth;
        bounds.Top = placement.playerTop;
        if (!placement.workArea.isEmpty()) {
            const QRect kept = KeptOnArea(
                QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height), placement.workArea);
            bounds = {kept.x(), kept.y(), kept.width(), kept.height()};
        }
    }
    return bounds;
}

// The order must match the fields array that reads the text back.
QString LyricWindowPositionText(const TwipBounds& bounds) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(bounds.Left)
        .arg(bounds.Top)
        .arg(bounds.Width)
        .arg(bounds.Height);
}

} // namespace canterel
