/*
 * Paints a label's text on one line, shrinking the font until it fits the room up to the next
 * label or the right edge. Room and font are worked out anew at each paint, so a neighbour's
 * changed text counts from the next paint on.
 */
#include "player/DisplayLine.h"

#include <QFontMetricsF>
#include <QPainter>

namespace canterel {

namespace {
constexpr double SmallestPoints = 4;
constexpr double Step = 0.25;
constexpr int Gap = 2;
} // namespace

DisplayLine::DisplayLine(QWidget* parent, int rightEdge) : QLabel(parent), rightEdge_(rightEdge) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int DisplayLine::Room() const {
    const int end = next_ && !next_->text().isEmpty() ? next_->x() - Gap : rightEdge_;
    return std::max(0, end - x());
}

QFont DisplayLine::FittedFont() const {
    QFont fitted = font();
    // A font set in pixels reports no point size, so the one in real use is taken as the start.
    if (fitted.pointSizeF() <= 0) fitted.setPointSizeF(QFontInfo(fitted).pointSizeF());
    // Stops at 4 points even when the text is still too wide.
    while (QFontMetricsF(fitted).horizontalAdvance(text()) > Room() &&
           fitted.pointSizeF() - Step >= SmallestPoints)
        fitted.setPointSizeF(fitted.pointSizeF() - Step);
    return fitted;
}

void DisplayLine::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    QPainter painter(this);
    painter.setFont(FittedFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, 0, Room(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace canterel
