#pragma once

#include "editor/UpDownModel.h"

#include <QWidget>

class QFrame;
class QLineEdit;
class QTimer;

namespace canterel {

class SpinButton;

// The time spin box: a one-line field with an up and a down button at its right and an
// auto-repeat while a button is held. Its model holds the value; the field shows its text.
class Up_Down : public QWidget {
    Q_OBJECT
public:
    explicit Up_Down(QWidget* parent = nullptr);

    UpDownModel& Model() { return model_; }
    const UpDownModel& Model() const { return model_; }

    double value() const { return model_.value(); }
    // Stores the clamped value and shows it; raises no Change.
    void setValue(double value);
    QString Text() const { return model_.Text(); }
    void setEnabled(bool enabled);
    // The stored settings of the host window; the field takes the colour, state and text.
    void ReadProperties(const PropertyBag& bag);

    QLineEdit* TX() const { return tx_; }
    SpinButton* Up() const { return up_; }
    SpinButton* Down() const { return down_; }
    QTimer* Stoper() const { return stoper_; }

signals:
    void Change();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    // A key went down or up in the field (the arrows step the editor's time).
    void KeyDown(int key);
    void KeyUp(int key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(SpinDirection direction, Qt::MouseButton button);
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void Stoper_Timer();
    void showModel();

    UpDownModel model_;
    QLineEdit* tx_;
    SpinButton* up_;
    SpinButton* down_;
    QFrame* shp_;
    QTimer* stoper_;
};

} // namespace canterel
