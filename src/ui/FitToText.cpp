/*
 * Fixes a window's size to its content, activating the layout first so that the size hint is
 * current.
 */
#include "ui/FitToText.h"

#include <QLayout>
#include <QWidget>

namespace canterel {

void FixSizeToText(QWidget& window, QSize starting) {
    if (QLayout* layout = window.layout()) layout->activate();
    window.setFixedSize(starting.expandedTo(window.sizeHint()));
}

} // namespace canterel
