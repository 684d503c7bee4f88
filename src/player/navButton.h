#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace canterel {

// The caption strip's 11 x 10 picture button: close (0), minimise (1) or always on top (2),
// lighter while the pointer is over it. Any mouse release after a press on it clicks it.
class navButton : public QWidget {
    Q_OBJECT
public:
    // A button of the kind, showing that kind's normal look.
    explicit navButton(qint16 kind = 0, QWidget* parent = nullptr);

    qint16 ButtonType() const { return buttonType_; }
    // The new glyph shows from the next pointer movement or press.
    void SetButtonType(qint16 kind) { buttonType_ = kind; }
    // Whether the lighter look shows.
    bool Hot() const { return hot_; }
    const QPixmap& Look() const { return look_; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture(bool hover) const;
    void showLook(bool hover);
    void watchPointer();

    qint16 buttonType_ = 0;
    bool hot_ = false;
    QPixmap look_;
    QTimer* Timer1;
};

} // namespace canterel
