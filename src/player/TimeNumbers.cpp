/*
 * Paints the time into an off-screen image that paint events only copy to the widget. SetNumber
 * stores a text and Draw renders it only when it differs from the last one drawn, so a new
 * picture, colour or style shows with the next changed text or a resize.
 */
#include "player/TimeNumbers.h"

#include "platform/text/LeadingNumber.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace canterel {

namespace {

const QString Zero = QStringLiteral("00:00");

// The text "0" stands for no time yet.
QString shownForm(const QString& number) {
    return number == QStringLiteral("0") ? Zero : number;
}

} // namespace

TimeNumbers::TimeNumbers(QWidget* parent)
    : QWidget(parent), backColor_(palette().color(QPalette::Button)) {
    QFont digits(QStringLiteral("Microsoft Sans Serif"));
    digits.setPointSizeF(14.25);
    setFont(digits);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(204, 217, 232));
    setPalette(colours);
    Draw();
}

void TimeNumbers::SetNumber(const QString& number) {
    number_ = shownForm(number_);
    if (number == number_) return;
    number_ = number;
    if (width() >= QFontMetricsF(font()).horizontalAdvance(Zero)) Draw();
}

void TimeNumbers::Draw() {
    number_ = shownForm(number_);
    if (number_ == lastDrawn_) return;
    lastDrawn_ = number_;
    const bool minus = style_ != ElapsedStyle && number_ != Zero;
    const QString text = minus ? QStringLiteral("-") + number_ : number_;
    const QString templ = minus ? QStringLiteral("-00:00") : Zero;
    // At least one pixel each way, since QPainter cannot paint on a null image.
    face_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    face_.fill(backColor_);
    QPainter p(&face_);
    if (!image_.isNull()) p.drawPixmap(0, 0, image_);
    const QFontMetricsF metrics(font());
    const double templateWidth = platform::RoundHalfEven(metrics.horizontalAdvance(templ));
    // Centred by the template, not the text, so changing digits do not shift the start: width 100
    // and template 40 give x = 30, and the text starts at 32.
    const int x = static_cast<int>(platform::RoundHalfEven(width() / 2.0 - templateWidth / 2));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QPointF(x + 2, metrics.ascent()), text);
    update();
}

void TimeNumbers::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, face_);
}

void TimeNumbers::resizeEvent(QResizeEvent*) {
    // Forgets the text drawn last, so that Draw makes a face of the new size for an unchanged
    // time.
    lastDrawn_ = QStringLiteral("-1");
    Draw();
}

void TimeNumbers::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Sent before the switch below, so a directly connected slot still reads the old style.
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() == Qt::LeftButton)
        style_ = style_ == ElapsedStyle ? RemainingStyle : ElapsedStyle;
    else if (event->button() == Qt::RightButton)
        emit PopMenu();
}

} // namespace canterel
