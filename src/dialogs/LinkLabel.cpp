/*
 * A label that behaves like a link, with a look its owner can switch and a signal for a click.
 */
#include "dialogs/LinkLabel.h"

#include <QMouseEvent>

namespace canterel {

LinkLabel::LinkLabel(const QString& text, bool handPointer, QWidget* parent)
    : QLabel(text, parent) {
    if (handPointer) setCursor(Qt::PointingHandCursor);
}

void LinkLabel::SetLook(const QColor& colour, bool underline) {
    // Setting a palette or font makes Qt update the widget, so repeated calls with the same look
    // cost nothing.
    if (Colour() != colour) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
    }
    if (Underlined() != underline) {
        QFont font = this->font();
        font.setUnderline(underline);
        setFont(font);
    }
}

QColor LinkLabel::Colour() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts on release, so dragging off the label before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace canterel
