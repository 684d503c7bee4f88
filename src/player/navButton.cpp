/*
 * Shows one small picture and turns mouse events into a hover look and a Click signal. A move with
 * no button held sets hot_, swaps in the lighter picture and starts Timer1, which then polls the
 * pointer until it has left and puts the normal look back. A left press ends the hover at once.
 */
#include "player/navButton.h"

#include "ui/SkinPictures.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace canterel {

namespace {
constexpr int NavHoverWatchMs = 100;
constexpr QSize Size(11, 10);
} // namespace

navButton::navButton(qint16 kind, QWidget* parent)
    : QWidget(parent), buttonType_(kind), Timer1(new QTimer(this)) {
    Timer1->setInterval(NavHoverWatchMs);
    connect(Timer1, &QTimer::timeout, this, &navButton::watchPointer);
    setMouseTracking(true);
    setFixedSize(Size);
    showLook(false);
}

QPixmap navButton::picture(bool hover) const {
    static const char* const kinds[] = {"close", "minimize", "ontop"};
    // Keeps the index inside kinds; any other kind gives a null picture, which paintEvent leaves
    // undrawn.
    if (buttonType_ < 0 || buttonType_ > 2) return {};
    QString name = QStringLiteral("caption-") + QLatin1String(kinds[buttonType_]);
    if (hover) name += QStringLiteral("-hot");
    return SkinPart(name);
}

void navButton::showLook(bool hover) {
    look_ = picture(hover);
    update();
}

void navButton::paintEvent(QPaintEvent*) {
    if (!look_.isNull()) QPainter(this).drawPixmap(0, 0, look_);
}

void navButton::mouseMoveEvent(QMouseEvent* event) {
    // While hot_ is set, further moves neither reload the picture nor restart the timer.
    if (event->buttons() != Qt::NoButton || hot_) return;
    hot_ = true;
    showLook(true);
    Timer1->start();
}

void navButton::watchPointer() {
    if (!hot_) return;
    if (QApplication::widgetAt(QCursor::pos()) == this) return;
    showLook(false);
    hot_ = false;
    Timer1->stop();
}

void navButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    hot_ = false;
    Timer1->stop();
    showLook(false);
}

void navButton::mouseReleaseEvent(QMouseEvent*) {
    emit Click();
}

} // namespace canterel
