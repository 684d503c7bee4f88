/*
 * Shows an off-screen picture, drawn into through picture(), and turns mouse and drop events into
 * signals in the program's own numbers. Painting only copies the exposed part of that picture, so
 * a change to it shows once the widget is updated. fitPicture has to keep the picture as large as
 * the widget, since nothing else paints the background.
 */
#include "playlist/ListSurface.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace canterel {

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

int ButtonNumber(Qt::MouseButtons buttons) {
    // Given all the buttons held during a move, the bits add up: left and right together give 3.
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

ListSurface::ListSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListBox"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ListSurface::setBackground(const QColor& colour) {
    background_ = colour;
}

void ListSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

void ListSurface::resizeEvent(QResizeEvent*) {
    fitPicture();
}

void ListSurface::fitPicture() {
    if (picture_.size() == size()) return;
    // The new area takes the background colour and the old picture is laid at the top left; on
    // shrinking, what falls outside is lost.
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(background_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, picture_);
    picture_ = grown;
}

void ListSurface::mousePressEvent(QMouseEvent* event) {
    emit pressed(ButtonNumber(event->button()), ShiftMask(event->modifiers()), event->position().x(),
                 event->position().y());
}

void ListSurface::mouseMoveEvent(QMouseEvent* event) {
    emit moved(ButtonNumber(event->buttons()), ShiftMask(event->modifiers()), event->position().x(),
               event->position().y());
}

void ListSurface::mouseReleaseEvent(QMouseEvent* event) {
    const int button = ButtonNumber(event->button());
    emit released(button, ShiftMask(event->modifiers()), event->position().x(),
                  event->position().y());
    // clicked follows released, for whichever button, unless the pointer was let go outside the
    // surface.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void ListSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this in place of the second press, so that press emits no pressed, though its
    // release still emits released.
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ListSurface::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ListSurface::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->acceptProposedAction();
    if (!paths.isEmpty()) emit filesDropped(paths);
}

} // namespace canterel
