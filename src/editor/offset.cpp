/*
 * Shows a signed value in a label between a frame and two buttons, and steps it while a button is
 * held. Presses and timer ticks go to the model, and only when it reports a change is the label
 * refilled and Change emitted. Values set from code or loaded take the same way to the label
 * without the signal.
 */
#include "editor/offset.h"

#include "editor/SpinButton.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace canterel {

offset::offset(QWidget* parent)
    : QWidget(parent), tx_(new QLabel(this)), up_(new SpinButton(SpinButton::Sign::Plus, this)),
      down_(new SpinButton(SpinButton::Sign::Minus, this)), shp_(new QFrame(this)),
      stoper_(new QTimer(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    shp_->setFrameShape(QFrame::Box);
    shp_->setStyleSheet(QStringLiteral("QFrame { color: rgb(128,128,128); }"));
    // The frame spans the whole control, so it has to lie below the label and the buttons to leave
    // them visible and clickable.
    shp_->lower();
    stoper_->setInterval(OffsetModel::RepeatInterval);
    connect(stoper_, &QTimer::timeout, this, &offset::Stoper_Timer);
    connect(up_, &SpinButton::pressed, this, [this](Qt::MouseButton b) { press(SpinDirection::Up, b); });
    connect(down_, &SpinButton::pressed, this, [this](Qt::MouseButton b) { press(SpinDirection::Down, b); });
    // Either button ends the repeat, whichever mouse button was let go.
    for (SpinButton* button : {up_, down_})
        connect(button, &SpinButton::released, this, [this] {
            model_.Release();
            stoper_->stop();
        });
    tx_->setText(model_.FormatValue());
    // The size is fixed here from the font in use at construction; at the smallest text size, 41 x
    // 17, it comes to 69 x 24.
    setFixedSize(textSize().width() + 28, textSize().height() + 7);
}

// The widest value, "-00.00", at the design's 41 x 17 pixels or larger in a larger font.
QSize offset::textSize() const {
    const QFontMetrics metrics = tx_->fontMetrics();
    return QSize(metrics.horizontalAdvance(QStringLiteral("-00.00")) + 4, metrics.height()).expandedTo(QSize(41, 17));
}

void offset::setValue(double value) {
    model_.setValue(value);
    tx_->setText(model_.FormatValue());
}

void offset::ReadProperties(const PropertyBag& bag) {
    model_.ReadProperties(bag);
    tx_->setText(model_.FormatValue());
}

void offset::press(SpinDirection direction, Qt::MouseButton button) {
    // A press the model answers with false emits nothing and does not start the timer.
    if (!model_.Press(direction, button)) return;
    tx_->setText(model_.FormatValue());
    emit Change();
    stoper_->start();
}

void offset::Stoper_Timer() {
    if (!model_.Tick()) return;
    tx_->setText(model_.FormatValue());
    emit Change();
}

void offset::resizeEvent(QResizeEvent*) {
    const QSize text = textSize();
    // At height 24 the 17 pixel text starts at y 4, and the 10 pixel buttons at 2 and 12, meeting
    // at the middle.
    tx_->setGeometry(6, (height() - text.height() + 1) / 2, text.width(), text.height());
    up_->move(width() - 23, height() / 2 - 10);
    down_->move(width() - 23, height() / 2);
    shp_->setGeometry(rect());
}

} // namespace canterel
