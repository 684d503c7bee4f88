#include "Paint.h"
#include "Painters.h"

#include <QtMath>

namespace canterel::skin {

namespace {

const QColor KeyColour{255, 0, 255};
const QColor StripFace{228, 232, 240};

// A triangle whose tip points along angle (degrees, 0 = right, 90 = down) from centre.
void triangle(QPainter& p, const QPointF& centre, qreal angle, qreal size) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.drawPolygon(QPolygonF{QPointF(size * 0.55, 0), QPointF(-size * 0.45, -size * 0.55),
                            QPointF(-size * 0.45, size * 0.55)});
    p.restore();
}

void arrow(QPainter& p, qreal angle) {
    p.save();
    p.translate(10, 10);
    p.rotate(angle);
    p.drawRect(QRectF(-7, -1.75, 9, 3.5));
    p.drawPolygon(QPolygonF{QPointF(8, 0), QPointF(0, -6.5), QPointF(0, 6.5)});
    p.restore();
}

void icon(QPainter& p, int n) {
    const qreal arrows[] = {0, 180, 270, 90, 225, 315, 135, 45};
    if (n < 8) {
        arrow(p, arrows[n]);
        return;
    }
    const QPointF c(10, 10);
    // Pairs along an axis: apart (tips outwards) or together (tips inwards).
    const qreal axes[] = {0, 90, 45, 135};
    if (n < 16) {
        const qreal axis = axes[(n - 8) / 2];
        const bool apart = n % 2 == 0;
        for (int side : {-1, 1}) {
            const qreal a = qDegreesToRadians(axis);
            const QPointF offset(side * 5 * qCos(a), side * 5 * qSin(a));
            triangle(p, c + offset, axis + (side > 0 ? 0 : 180) + (apart ? 0 : 180), 8);
        }
        return;
    }
    // Four triangles about the centre: on the axes (cross) or at the corners (box).
    const bool box = n >= 18;
    const bool outwards = n == 17 || n == 18;
    for (int k = 0; k < 4; ++k) {
        const qreal axis = (box ? 45 : 0) + 90 * k;
        const qreal a = qDegreesToRadians(axis);
        const qreal distance = box ? 6.2 : 5.5;
        const QPointF at(c.x() + distance * qCos(a), c.y() + distance * qSin(a));
        triangle(p, at, outwards ? axis : axis + 180, 6.5);
    }
}

// Anti-aliased drawing keyed to the transparent colour: faint edge pixels become the key,
// the rest is laid on the button face so no pink fringe shows.
QImage keyed(const QImage& drawn) {
    QImage out(drawn.size(), QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = QColor::fromRgba(drawn.pixel(x, y));
            if (c.alpha() < 48) {
                out.setPixelColor(x, y, KeyColour);
                continue;
            }
            const qreal a = c.alphaF();
            out.setPixelColor(x, y,
                              QColor::fromRgbF(c.redF() * a + StripFace.redF() * (1 - a),
                                               c.greenF() * a + StripFace.greenF() * (1 - a),
                                               c.blueF() * a + StripFace.blueF() * (1 - a)));
        }
    }
    return out;
}

QImage strip() {
    QImage drawn = canvas(400, 40);
    QPainter p(&drawn);
    prepare(p);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int n = 0; n < 20; ++n) {
            p.save();
            p.translate(20 * n, 20 * row);
            p.setBrush(
                row == 0 ? vertical(QRectF(0, 2, 20, 16), QColor(60, 130, 235), QColor(28, 70, 170))
                         : QBrush(QColor(150, 154, 166)));
            icon(p, n);
            p.restore();
        }
    }
    p.end();
    return keyed(drawn);
}

} // namespace

void paintDirectionStrip(SkinWriter& out) {
    out.picture(QStringLiteral("parts/direction-strip.png"), strip(),
                QStringLiteral("20 direction icons (colour, grey; magenta is transparent)"));
}

} // namespace canterel::skin
