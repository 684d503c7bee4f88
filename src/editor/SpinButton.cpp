/*
 * Paints a small push button by hand and passes mouse presses and releases on as signals. Both
 * mouse handlers set the pressed flag and ask for a repaint before they emit, and the paint code
 * picks the raised or sunken look from that flag alone. The button changes no value itself: the
 * receiver gets the mouse button and decides.
 */
#include "editor/SpinButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace canterel {
namespace {

const QColor Grey(128, 128, 128);

} // namespace

SpinButton::SpinButton(Sign sign, QWidget* parent) : QWidget(parent), sign_(sign) {
    setFixedSize(20, 10);
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const bool arrow = sign_ == Sign::ArrowUp || sign_ == Sign::ArrowDown;
    // Raised, the top and left edges are light and the others dark; a press swaps them and shifts
    // the glyph by one pixel.
    const QColor topLeft = pressed_ ? Grey : Qt::white;
    const QColor bottomRight = pressed_ ? Qt::white : Grey;
    if (arrow) {
        p.setPen(Qt::black);
        if (pressed_) {
            p.drawLine(0, 0, 19, 0);
            p.drawLine(0, 0, 0, 9);
        } else {
            p.drawLine(0, 9, 19, 9);
            p.drawLine(19, 0, 19, 9);
        }
    } else {
        p.setPen(Qt::black);
        p.drawLine(19, 0, 19, 9);
    }
    p.setPen(topLeft);
    p.drawLine(1, 1, 18, 1);
    p.drawLine(1, 1, 1, 8);
    p.setPen(bottomRight);
    p.drawLine(1, 8, 18, 8);
    p.drawLine(18, 1, 18, 8);
    p.setPen(Qt::black);
    if (arrow)
        paintArrow(p, pressed_ ? 1 : 0);
    else
        paintSign(p, pressed_ ? 1 : 0, pressed_ ? 1 : 0);
}

// Three lines, the widest at the bottom for up and at the top for down.
void SpinButton::paintArrow(QPainter& p, int dx) const {
    const int half[3] = {0, 1, 2};
    for (int row = 0; row < 3; ++row) {
        const int width = half[row];
        const int y = sign_ == Sign::ArrowUp ? 4 + row : 6 - row;
        p.drawLine(9 - width + dx, y, 10 + width + dx, y);
    }
}

void SpinButton::paintSign(QPainter& p, int dx, int dy) const {
    p.drawLine(8 + dx, 5 + dy, 13 + dx, 5 + dy);
    if (sign_ == Sign::Plus) p.drawLine(10 + dx, 3 + dy, 10 + dx, 8 + dy);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    pressed_ = true;
    update();
    emit pressed(event->button());
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    pressed_ = false;
    update();
    emit released(event->button(), event->modifiers(), event->position());
}

} // namespace canterel
