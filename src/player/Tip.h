#pragma once

#include <QLabel>
#include <QObject>
#include <QRect>
#include <QWidget>

class QTimer;

namespace canterel {

// The one small window that shows a cursor tooltip, just below the pointer; loaded on demand
// and unloaded when the tip hides.
class frmTip : public QWidget {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);
    QLabel* Label1() const { return label_; }

private:
    QLabel* label_;
};

// Tooltips for areas of a picture (the player's skin buttons are not windows). The host arms it
// with a text and a screen rectangle; once the pointer has rested inside for about half a
// second the tip shows, and it goes as soon as the pointer leaves the rectangle.
class Tip : public QObject {
    Q_OBJECT
public:
    explicit Tip(QObject* parent = nullptr);

    // Arms the tip for the screen rectangle left x, top y, right cx, bottom cy (pixels); nothing
    // while a tip shows. Arming again restarts the count.
    void Create(const QString& msg, int x, int y, int cx, int cy);
    bool Busy() const { return busy_; }
    void Hide();

    // One tick of the watch, with the pointer at `pointer` (screen pixels).
    void Tick(const QPoint& pointer);
    bool Armed() const;

private:
    void showAt(const QPoint& pointer);

    bool busy_ = false;
    qint16 TipTicks = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    QTimer* Timer1;
};

} // namespace canterel
