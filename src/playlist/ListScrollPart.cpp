/*
 * Draws one image as a widget and turns mouse events into signals carrying a whole-pixel y; it
 * keeps no drag state, so the receiver works out what a move means.
 */
#include "playlist/ListScrollPart.h"

#include <QMouseEvent>
#include <QPainter>

namespace canterel {

ListScrollPart::ListScrollPart(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void ListScrollPart::setPicture(const QImage& picture) {
    picture_ = picture;
    // A null picture has no size and would shrink the part to nothing, so the old size stays.
    if (!stretched_ && !picture.isNull()) resize(picture.size());
    update();
}

void ListScrollPart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (stretched_)
        painter.drawImage(rect(), picture_);
    else
        painter.drawImage(0, 0, picture_);
}

void ListScrollPart::mousePressEvent(QMouseEvent* event) {
    emit pressed(static_cast<int>(event->position().y()));
}

void ListScrollPart::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) emit moved(static_cast<int>(event->position().y()));
}

void ListScrollPart::mouseReleaseEvent(QMouseEvent*) {
    emit released();
}

} // namespace canterel
