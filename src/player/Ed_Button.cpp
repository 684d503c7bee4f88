/*
 * Keeps a ready-drawn image of the button and copies it to the screen on each paint. Setters and
 * pointer events redraw that image through one method, which picks picture and caption colour from
 * the hover flag and the enabled state. The first move over the button lights it and starts a
 * timer, which polls the pointer's place and puts the light out once it has left.
 */
#include "player/Ed_Button.h"

#include "platform/text/LeadingNumber.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace canterel {

namespace {
constexpr int HoverWatchMs = 40;
const QColor NormalCaption(64, 64, 64);
const QColor HotCaption(105, 138, 205);
} // namespace

Ed_Button::Ed_Button(QWidget* parent) : QWidget(parent), Timer1(new QTimer(this)) {
    Timer1->setInterval(HoverWatchMs);
    connect(Timer1, &QTimer::timeout, this, &Ed_Button::watchPointer);
    // Without tracking, moves arrive only while a mouse button is held, and the hover would never
    // begin.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    setFont(small);
    drawLook(false);
}

void Ed_Button::SetNormal(const QPixmap& picture) {
    normal_ = picture;
    // The resize comes before the drawing, because drawLook makes the image in the widget's
    // current size.
    if (isEnabled() && !picture.isNull()) resize(picture.size());
    drawLook(false);
}

void Ed_Button::SetDis(const QPixmap& picture) {
    disabled_ = picture;
    if (isEnabled() && !picture.isNull()) resize(picture.size());
    drawLook(false);
}

void Ed_Button::SetEnabled(bool on) {
    setEnabled(on);
    drawLook(false);
}

void Ed_Button::SetCaption(const QString& caption) {
    caption_ = caption;
    drawLook(false);
}

void Ed_Button::drawLook(bool hover) {
    const QPixmap* picture = &normal_;
    captionColour_ = NormalCaption;
    if (hover) {
        // Without a hover picture the normal one stays, and only the caption's colour shows the
        // hover.
        if (!hotPicture_.isNull()) picture = &hotPicture_;
        captionColour_ = HotCaption;
    } else if (!isEnabled()) {
        if (!disabled_.isNull()) picture = &disabled_;
        captionColour_ = palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    // The picture's transparent parts (its rounded corners) show the window behind the button.
    face_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before a picture with transparent
    // parts is drawn on it.
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    if (!picture->isNull()) p.drawPixmap(0, 0, *picture);
    if (!caption_.isEmpty()) {
        const QFontMetricsF metrics(font());
        // A width of 75 and a caption 30 wide give 37 - 15 = 22 as the left edge.
        const double x = platform::RoundHalfEven(std::floor(width() / 2.0) -
                                                 metrics.horizontalAdvance(caption_) / 2);
        const double y = platform::RoundHalfEven(height() / 2.0 - metrics.height() / 2);
        p.setFont(font());
        p.setPen(captionColour_);
        // drawText places the baseline, so the ascent is added to the top edge.
        p.drawText(QPointF(x, y + metrics.ascent()), caption_);
    }
    update();
}

void Ed_Button::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, face_);
}

void Ed_Button::mouseMoveEvent(QMouseEvent* event) {
    // hot_ lets only the first move redraw; later ones just pass the signal on.
    if (event->buttons() == Qt::NoButton && !hot_ && isEnabled()) {
        hot_ = true;
        Timer1->start();
        drawLook(true);
    }
    const QPointF at = event->position();
    emit MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void Ed_Button::watchPointer() {
    // The topmost widget under the pointer decides, so another widget covering the button there
    // ends the hover too.
    if (QApplication::widgetAt(QCursor::pos()) == this || !hot_) return;
    hot_ = false;
    Timer1->stop();
    drawLook(false);
}

void Ed_Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // hot_ stays set while the look returns to normal, so the button does not light again until
    // the release clears the flag.
    Timer1->stop();
    drawLook(false);
}

void Ed_Button::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    hot_ = false;
    // Redrawn before the signal, so a Click handler finds the button in its normal look.
    drawLook(false);
    // A release outside the button is no click.
    if (rect().contains(event->position().toPoint())) emit Click();
}

void Ed_Button::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit Click();
        return;
    }
    // The arrows belong to the window: the event goes on to it, never back to this button.
    event->ignore();
}

} // namespace canterel
