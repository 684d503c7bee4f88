/*
 * Draws a button into an image whenever its look changes and copies that image to the screen on
 * each paint. The mouse, focus and timer handlers choose a look and pass it to draw, which
 * rebuilds face_ and records look_ and captionColour_. The timer polls for the pointer leaving
 * after a hover, and focused_ then decides between the focused and the normal look.
 */
#include "player/WinButton.h"

#include "ui/SkinPictures.h"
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
constexpr int WinHoverWatchMs = 100;
constexpr int Slice = 4;
const QColor GreyCaption(128, 128, 128);
} // namespace

WinButton::WinButton(QWidget* parent)
    : QWidget(parent), foreColor_(palette().color(QPalette::WindowText)), Timer1(new QTimer(this)) {
    // The order must match the Look enum, because draw uses the look's number as the index into
    // slices_.
    static const char* const looks[] = {"focused", "normal", "hover", "pressed", "disabled"};
    for (size_t i = 0; i < slices_.size(); ++i)
        slices_[i] = LoadSkinPart(QStringLiteral("pushbutton-") + QLatin1String(looks[i]));
    Timer1->setInterval(WinHoverWatchMs);
    connect(Timer1, &QTimer::timeout, this, &WinButton::watchPointer);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(Height);
    drawRest();
}

void WinButton::SetCaption(const QString& caption) {
    caption_ = caption;
    draw(Normal);
}

void WinButton::SetEnabled(bool on) {
    setEnabled(on);
    drawRest();
}

void WinButton::draw(Look look) {
    const int w = width();
    // A QImage with a zero side is null and cannot be painted on, so a button without width still
    // gets one pixel.
    face_ = QImage(QSize(w, Height).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    const QImage& slices = slices_[size_t(look)];
    p.drawImage(QPoint(0, 0), slices, QRect(0, 0, Slice, Height));
    // At a width of 100 the left cap covers 0 to 3, the stretched middle 4 to 95 and the right cap
    // 96 to 99.
    p.drawImage(QRect(Slice, 0, int(std::lround(w - 2.0 * Slice)), Height), slices,
                QRect(Slice, 0, Slice, Height));
    p.drawImage(QPoint(int(std::lround(w - double(Slice))), 0), slices,
                QRect(2 * Slice, 0, Slice, Height));
    captionColour_ = isEnabled() ? QColor(Qt::black) : GreyCaption;
    if (!caption_.isEmpty()) {
        const QFontMetricsF metrics(font());
        const int shift = look == Pressed ? 1 : 0;
        // With w 101 and a caption 30 wide, x is 50 - 15 = 35, or 36 when pressed; the one-pixel
        // shift right and down makes the caption sink with the button.
        const double x = std::floor(w / 2.0) - metrics.horizontalAdvance(caption_) / 2 + shift;
        const double y = platform::RoundHalfEven(Height / 2.0 - metrics.height() / 2) + shift;
        p.setFont(font());
        p.setPen(captionColour_);
        p.drawText(QPointF(x, y + metrics.ascent()), caption_);
    }
    look_ = look;
    // Only losing the focus clears this, so the hover and pressed looks leave it as it was.
    if (look == Focused) focused_ = true;
    update();
}

void WinButton::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, face_);
}

void WinButton::resizeEvent(QResizeEvent*) {
    drawRest();
}

void WinButton::mouseMoveEvent(QMouseEvent* event) {
    // A move with a button held must not replace the pressed look, and a hover already drawn needs
    // no second drawing.
    if (event->buttons() != Qt::NoButton || look_ == Hover) return;
    draw(Hover);
    Timer1->start();
}

void WinButton::watchPointer() {
    if (QApplication::widgetAt(QCursor::pos()) == this || look_ != Hover) return;
    draw(focused_ ? Focused : Normal);
    Timer1->stop();
}

void WinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Timer1->stop();
    draw(Pressed);
}

void WinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    draw(Focused);
    // The look is drawn before the signal, so a slot already finds the button focused. Releasing
    // outside the button gives no click.
    if (rect().contains(event->position().toPoint())) emit Click();
}

void WinButton::focusInEvent(QFocusEvent*) {
    if (isEnabled()) draw(Focused);
}

void WinButton::focusOutEvent(QFocusEvent*) {
    focused_ = false;
    // A disabled button keeps its grey look when the focus goes.
    if (isEnabled()) draw(Normal);
}

void WinButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit Click();
        return;
    }
    // The arrows (and every other key) belong to the window: the event goes on to it, never back
    // to this button.
    event->ignore();
}

} // namespace canterel
