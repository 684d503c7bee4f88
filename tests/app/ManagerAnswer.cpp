// Xlib stays in this file, away from the names its header defines.
#include "ManagerAnswer.h"

#include <QDeadlineTimer>
#include <X11/Xlib.h>
#include <algorithm>
#include <poll.h>

namespace canterel::test {

namespace {

// Whether `atom` was set on the window the connection watches, within what is left of `deadline`.
bool propertySet(Display* connection, Atom atom, const QDeadlineTimer& deadline) {
    while (!deadline.hasExpired()) {
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == atom &&
                event.xproperty.state == PropertyNewValue)
                return true;
        }
        pollfd fd{ConnectionNumber(connection), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    return false;
}

} // namespace

bool ManagerAnswers(const QString& display, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) return false;
    const Window root = DefaultRootWindow(connection);
    // A window never shown: the manager tells its frame without managing it.
    const Window asking = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(connection, asking, PropertyChangeMask);
    const Atom extents = XInternAtom(connection, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = asking;
    request.xclient.message_type = XInternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Asked again every few seconds: on a busy machine one request went unanswered for a minute
    // (twice in one start), the manager otherwise up.
    bool answered = false;
    while (!answered && !deadline.hasExpired()) {
        XSendEvent(connection, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        XFlush(connection);
        const QDeadlineTimer turn(std::min<qint64>(deadline.remainingTime(), 5000));
        answered = propertySet(connection, extents, turn);
    }
    XDestroyWindow(connection, asking);
    XCloseDisplay(connection);
    return answered;
}

} // namespace canterel::test
