#pragma once

#include <QImage>
#include <QWidget>

namespace canterel {

// One piece of the list's scroll bar (arrow, thumb or track): shows its picture, stretched to its
// height for the track, and reports presses, moves and releases with y in its own pixels.
class ListScrollPart : public QWidget {
    Q_OBJECT
public:
    ListScrollPart(const QString& name, QWidget* parent);

    // The picture shown; the part takes the picture's size unless it stretches.
    void setPicture(const QImage& picture);
    void setStretched(bool stretched) { stretched_ = stretched; }

signals:
    void pressed(int y);
    void moved(int y);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool stretched_ = false;
};

} // namespace canterel
