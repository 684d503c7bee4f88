#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

namespace canterel {

// The list's drawing surface: keeps a picture of what was drawn on it and shows it on every
// repaint, reports presses with the button and modifier numbers of the program (button 1 left,
// 2 right, 4 middle; modifiers 1 Shift, 2 Ctrl, 4 Alt) and takes files dropped on it.
class ListSurface : public QWidget {
    Q_OBJECT
public:
    explicit ListSurface(QWidget* parent = nullptr);

    // The persistent picture, as large as the surface.
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    void setBackground(const QColor& colour);
    // Makes the picture as large as the surface, keeping what is drawn; the list calls it right
    // after sizing the surface, as a hidden widget gets its resize event only when shown.
    void fitPicture();

signals:
    void pressed(int button, int shift, double x, double y);
    void moved(int button, int shift, double x, double y);
    void released(int button, int shift, double x, double y);
    void clicked();
    void doubleClicked();
    // Local files and folders of a drop, in the order the drop gives them.
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage picture_;
    QColor background_ = Qt::white;
};

// The colour of a colour value red + 256 green + 65536 blue.
inline QColor ColourOf(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The program's modifier mask for Qt's modifiers: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(Qt::KeyboardModifiers modifiers);
// The program's button number: 1 left, 2 right, 4 middle, 0 for another.
int ButtonNumber(Qt::MouseButtons buttons);

} // namespace canterel
