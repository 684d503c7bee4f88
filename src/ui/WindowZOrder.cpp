#include "ui/WindowZOrder.h"

#include <QWidget>
#include <QWindow>

namespace canterel {

void SetWindowZOrder(QWidget* window, bool topmost) {
    if (!window) return;
    // Changing the widget's flags would recreate (and hide) its native window; the flags are
    // recorded on the widget and applied to the existing native window instead.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

} // namespace canterel
