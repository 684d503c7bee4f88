/*
 * Paints the logo from shapes placed at fractions of the side, so the proportions hold at
 * different sizes.
 */
#include "dialogs/ProductLogo.h"

#include <QPainter>

namespace canterel {

QPixmap ProductLogo(int size) {
    QPixmap logo(size, size);
    // A new pixmap has undefined content, so the corners outside the circle need this fill.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 160));
    painter.drawEllipse(QRectF(0, 0, s, s));
    painter.setBrush(QColor(250, 210, 60));
    painter.drawRoundedRect(QRectF(s * 0.38, s * 0.16, s * 0.24, s * 0.40), s * 0.12, s * 0.12);
    painter.setPen(QPen(QColor(250, 210, 60), s * 0.06, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree: the lower half, whose lowest point at 0.68 meets the
    // stem.
    painter.drawArc(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.40), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(s * 0.5, s * 0.68), QPointF(s * 0.5, s * 0.82));
    painter.drawLine(QPointF(s * 0.38, s * 0.82), QPointF(s * 0.62, s * 0.82));
    return logo;
}

} // namespace canterel
