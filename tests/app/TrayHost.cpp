// Xlib stays in this file, away from the names its header defines.
#include "TrayHost.h"

#include <X11/Xlib.h>

namespace canterel::test {

TrayHost::TrayHost(const QString& display) {
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) return;
    connection_ = connection;
    const Window root = DefaultRootWindow(connection);
    const Atom selection = XInternAtom(connection, "_NET_SYSTEM_TRAY_S0", False);
    const Window window = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(connection, selection, window, CurrentTime);
    if (XGetSelectionOwner(connection, selection) != window) {
        XDestroyWindow(connection, window);
        return;
    }
    // The announcement a tray makes when it comes, for the programs already waiting for one.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(connection, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = long(selection);
    event.xclient.data.l[2] = long(window);
    XSendEvent(connection, root, False, StructureNotifyMask, &event);
    XFlush(connection);
    window_ = window;
}

TrayHost::~TrayHost() {
    auto* connection = static_cast<Display*>(connection_);
    if (!connection) return;
    if (window_) XDestroyWindow(connection, Window(window_));
    XCloseDisplay(connection);
}

} // namespace canterel::test
