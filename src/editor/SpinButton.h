#pragma once

#include <QWidget>

namespace canterel {

// One of the small 20 x 10 pixel buttons of the two spin boxes, drawn in its normal or pressed
// look. It reports presses and releases of any mouse button; the spin box decides what they do.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    enum class Sign { ArrowUp, ArrowDown, Plus, Minus };

    SpinButton(Sign sign, QWidget* parent);

    bool Pressed() const { return pressed_; }

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintArrow(class QPainter& painter, int dx) const;
    void paintSign(class QPainter& painter, int dx, int dy) const;

    Sign sign_;
    bool pressed_ = false;
};

} // namespace canterel
