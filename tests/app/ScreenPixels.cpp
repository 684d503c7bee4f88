// Read from the server's root window, as a screenshot tool does. Xlib stays in this file, away
// from the names its header defines.
#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace canterel::test {

QImage ScreenPixels(const QString& display, const QRect& area) {
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) return {};
    const QRect screen(0, 0, DisplayWidth(connection, DefaultScreen(connection)),
                       DisplayHeight(connection, DefaultScreen(connection)));
    QImage pixels;
    if (area.isValid() && screen.contains(area)) {
        XImage* image =
            XGetImage(connection, DefaultRootWindow(connection), area.x(), area.y(),
                      unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
        if (image) {
            pixels = QImage(area.size(), QImage::Format_RGB32);
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    pixels.setPixel(x, y, QRgb(XGetPixel(image, x, y) & 0xffffff));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return pixels;
}

} // namespace canterel::test
