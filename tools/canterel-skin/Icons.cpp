/*
 * Paints the program's icon at several sizes, on a rounded square for the application and on a
 * disc for the tray, and hands each one to a SkinWriter. appIcon works in units of a 64 by 64 grid
 * and scales them to the wanted size, with a simpler drawing below 32 pixels.
 */
#include "Paint.h"
#include "Painters.h"

namespace canterel::skin {

namespace {

// The program's icon: a microphone on a deep-blue tile with sound rings in the theme's accents.
QImage appIcon(int size, bool tray) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    p.scale(size / 64.0, size / 64.0);
    const QRectF tile(2, 2, 60, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 14, 34));
    if (tray)
        p.drawEllipse(tile);
    else
        p.drawRoundedRect(tile, 14, 14);
    // Leaves 1.5 units of the dark tile as a rim. The inner corner radius is 14 - 1.5 = 12.5, so
    // the rim stays even around the corners.
    const QRectF inner = tile.adjusted(1.5, 1.5, -1.5, -1.5);
    QRadialGradient g(QPointF(24, 18), 52);
    g.setColorAt(0, QColor(112, 132, 204));
    g.setColorAt(0.55, theme::Base);
    g.setColorAt(1, QColor(26, 32, 66));
    p.setBrush(g);
    if (tray)
        p.drawEllipse(inner);
    else
        p.drawRoundedRect(inner, 12.5, 12.5);
    // At 16 pixels the scale is 0.25 and a ring would be 0.8 pixels wide, so small icons drop the
    // rings and get a wider, centred microphone.
    const bool detailed = size >= 32;
    if (detailed) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme::Cyan, 3.2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree. From -55 over 110 degrees ends at 55,
        // evenly about three o'clock.
        p.drawArc(QRectF(30, 14, 22, 26), -55 * 16, 110 * 16);
        p.setPen(QPen(theme::Pink, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(26, 7, 36, 40), -50 * 16, 100 * 16);
    }
    const QRectF mic = detailed ? QRectF(12, 8, 26, 50) : QRectF(17, 8, 30, 50);
    QLinearGradient metal(mic.topLeft(), mic.topRight());
    metal.setColorAt(0, QColor(250, 252, 255));
    metal.setColorAt(1, QColor(170, 186, 222));
    p.setPen(Qt::NoPen);
    drawGlyph(p, Glyph::Microphone, mic, QColor(8, 12, 30, 120));
    p.setBrush(metal);
    drawGlyph(p, Glyph::Microphone, mic.translated(-1, -1), QColor(236, 242, 255));
    return image;
}

} // namespace

void paintIcons(SkinWriter& out) {
    for (int size : {16, 32, 48, 256})
        out.picture(QStringLiteral("parts/app-icon-%1.png").arg(size), appIcon(size, false),
                    QStringLiteral("application icon %1").arg(size));
    for (int size : {16, 22, 32})
        out.picture(QStringLiteral("parts/tray-icon-%1.png").arg(size), appIcon(size, true),
                    QStringLiteral("tray icon %1").arg(size));
}

} // namespace canterel::skin
