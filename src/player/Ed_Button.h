#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

namespace canterel {

// A picture button with a normal, a hover and a disabled picture and an optional caption drawn
// centred over it. It lights while the pointer is over it and clicks on a mouse click or on
// Enter; the Left and Right arrow keys go on to the window that holds it.
class Ed_Button : public QWidget {
    Q_OBJECT
public:
    explicit Ed_Button(QWidget* parent = nullptr);

    const QPixmap& Normal() const { return normal_; }
    // The normal look; an enabled button takes the picture's size.
    void SetNormal(const QPixmap& picture);
    const QPixmap& dis() const { return disabled_; }
    void SetDis(const QPixmap& picture);
    const QPixmap& Hot() const { return hotPicture_; }
    void SetHot(const QPixmap& picture) { hotPicture_ = picture; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // What the button shows now, and the colour its caption was written in.
    const QImage& Face() const { return face_; }
    QColor CaptionColour() const { return captionColour_; }

signals:
    void Click();
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawLook(bool hover);
    void watchPointer();

    QPixmap normal_;
    QPixmap hotPicture_;
    QPixmap disabled_;
    QString caption_;
    bool hot_ = false;
    QImage face_;
    QColor captionColour_;
    QTimer* Timer1;
};

} // namespace canterel
