/*
 * Joins a text field, two arrow buttons and a repeat timer to a value model. Presses, ticks and
 * keys go to the model, which answers whether the value changed; the field then takes the model's
 * text before Change is emitted, so a listener finds both in agreement. Key events reach the model
 * through an event filter on the field, ahead of the field's own handling.
 */
#include "editor/Up_Down.h"

#include "editor/SpinButton.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace canterel {
namespace {

// Red is in the lowest byte: 0x0000FF gives pure red, not blue.
QColor colorOfBgr(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

Up_Down::Up_Down(QWidget* parent)
    : QWidget(parent), tx_(new QLineEdit(this)), up_(new SpinButton(SpinButton::Sign::ArrowUp, this)),
      down_(new SpinButton(SpinButton::Sign::ArrowDown, this)), shp_(new QFrame(this)),
      stoper_(new QTimer(this)) {
    shp_->setFrameShape(QFrame::Box);
    shp_->setStyleSheet(QStringLiteral("QFrame { color: rgb(128,128,128); }"));
    // The frame covers the whole control and was created last, so unless lowered it would lie over
    // the field and buttons and take their clicks.
    shp_->lower();
    tx_->setFrame(false);
    tx_->installEventFilter(this);
    stoper_->setInterval(UpDownModel::RepeatInterval);
    connect(stoper_, &QTimer::timeout, this, &Up_Down::Stoper_Timer);
    connect(up_, &SpinButton::pressed, this, [this](Qt::MouseButton b) { press(SpinDirection::Up, b); });
    connect(down_, &SpinButton::pressed, this, [this](Qt::MouseButton b) { press(SpinDirection::Down, b); });
    connect(up_, &SpinButton::released, this, &Up_Down::release);
    connect(down_, &SpinButton::released, this, &Up_Down::release);
    // Only "SubRip" commits its text here, on Enter or loss of focus; numbers were already taken
    // key by key in the event filter.
    connect(tx_, &QLineEdit::editingFinished, this, [this] {
        model_.FocusLost();
        if (model_.TimeFormat() != UpDownModel::SubRip) return;
        const bool changed = model_.TimeEntered(tx_->text());
        // Set even without a change, so that rejected text gives way to the value's own.
        tx_->setText(model_.Text());
        if (changed) emit Change();
    });
    setFixedHeight(24);
    setMinimumWidth(22);
    showModel();
}

void Up_Down::showModel() {
    tx_->setReadOnly(!model_.Editable());
    tx_->setEnabled(model_.Enabled);
    tx_->setText(model_.Text());
    QPalette palette = tx_->palette();
    palette.setColor(QPalette::Base, colorOfBgr(model_.BackColor));
    tx_->setPalette(palette);
}

void Up_Down::setValue(double value) {
    model_.setValue(value);
    tx_->setText(model_.Text());
}

// Hides QWidget's setEnabled, which is not virtual. The widget and its buttons stay enabled; press
// and release ignore them by the model's flag.
void Up_Down::setEnabled(bool enabled) {
    model_.Enabled = enabled;
    tx_->setEnabled(enabled);
}

void Up_Down::ReadProperties(const PropertyBag& bag) {
    model_.ReadProperties(bag);
    showModel();
}

void Up_Down::press(SpinDirection direction, Qt::MouseButton button) {
    if (!model_.Enabled) return;
    const bool changed = model_.Press(direction, button);
    tx_->setText(model_.Text());
    if (changed) emit Change();
    // A down press with a button other than the left is refused by the model and starts no repeat
    // of its own.
    if (model_.Repeating()) stoper_->start();
}

void Up_Down::release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position) {
    if (!model_.Enabled) return;
    model_.Release();
    stoper_->stop();
    emit MouseUp(button, modifiers, position);
}

void Up_Down::Stoper_Timer() {
    if (!model_.Tick()) return;
    tx_->setText(model_.Text());
    emit Change();
}

void Up_Down::resizeEvent(QResizeEvent*) {
    // At least 22, so the buttons never get a negative x. At width 100 the field is 74 wide and
    // the buttons stand at x 78, one above the other.
    const int w = qMax(width(), 22);
    tx_->setGeometry(1, 4, w - 26, 18);
    up_->move(w - 22, 2);
    down_->move(w - 22, 12);
    shp_->setGeometry(0, 0, w, height());
}

bool Up_Down::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tx_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        emit KeyDown(key->key());
        if (key->key() == Qt::Key_Backspace) {
            // Returning true swallows the key before the field sees it. KeyDown has been emitted
            // by then, so listeners hear of refused keys too.
            if (!model_.AcceptsCharacter(QChar(8), int(tx_->text().size()))) return true;
        } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            if (!model_.AcceptsCharacter(key->text().at(0), int(tx_->text().size()))) return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases; KeyUp reports only the real one, while the typed
        // number is read at either kind.
        if (!key->isAutoRepeat()) emit KeyUp(key->key());
        if (model_.KeyReleased(tx_->text())) {
            tx_->setText(model_.Text());
            emit Change();
        }
    } else if (event->type() == QEvent::FocusOut) {
        model_.FocusLost();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace canterel
