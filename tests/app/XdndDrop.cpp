// Xlib stays in this file, away from the names its header defines.
#include "XdndDrop.h"

#include <QElapsedTimer>
#include <QUrl>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace canterel::test {

namespace {

// Plays the source's side of a drag on a worker thread with its own X connection. The constructor
// encodes the paths and starts run(), which claims the selection, announces the drag, repeats the
// position until the target accepts, sends one drop and serves the file list on request. Atomics
// carry the stop request in and the taken flag out.
struct DndAtoms {
    explicit DndAtoms(Display* connection)
        : enter(XInternAtom(connection, "XdndEnter", False)),
          position(XInternAtom(connection, "XdndPosition", False)),
          status(XInternAtom(connection, "XdndStatus", False)),
          drop(XInternAtom(connection, "XdndDrop", False)),
          finished(XInternAtom(connection, "XdndFinished", False)),
          selection(XInternAtom(connection, "XdndSelection", False)),
          copy(XInternAtom(connection, "XdndActionCopy", False)),
          uriList(XInternAtom(connection, "text/uri-list", False)) {}
    Atom enter, position, status, drop, finished, selection, copy, uriList;
};

// With an empty event mask the server delivers to the client that created the target window. The
// flush keeps the message from lingering in Xlib's buffer.
void sendMessage(Display* connection, Window target, Atom type, long l0, long l1, long l2, long l3,
                 long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(connection, target, False, NoEventMask, &event);
    XFlush(connection);
}

// The next event within `ms`; false when none came.
bool nextEvent(Display* connection, XEvent& event, int ms) {
    // Xlib may already have queued events read from the socket, which poll would not report.
    if (XPending(connection) == 0) {
        pollfd fd{ConnectionNumber(connection), POLLIN, 0};
        ::poll(&fd, 1, ms);
        // Poll may time out or wake for data that holds no event; XNextEvent would then block and
        // delay a stop.
        if (XPending(connection) == 0) return false;
    }
    XNextEvent(connection, &event);
    return true;
}

} // namespace

XdndDrop::XdndDrop(const QString& display, const QString& target, QPoint at,
                   const QStringList& paths) {
    QByteArray uris;
    // Each address ends in CR LF, and a space in a path becomes %20.
    for (const QString& path : paths)
        uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    thread_ = std::thread(&XdndDrop::run, this, display.toLocal8Bit(), target.toULong(), at, uris);
}

XdndDrop::~XdndDrop() {
    // Set before the join: the loop tests it between event waits of at most 50 ms.
    stop_ = true;
    thread_.join();
}

void XdndDrop::run(QByteArray display, unsigned long targetId, QPoint at, QByteArray uris) {
    Display* connection = XOpenDisplay(display.constData());
    if (!connection) return;
    const DndAtoms atoms(connection);
    const Window target = Window(targetId);
    // Never mapped; it gives the drag a source id, owns the selection and receives the target's
    // replies.
    const Window source =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(connection, atoms.selection, source, CurrentTime);
    // The top byte holds protocol version 5; the clear lowest bit says that the types are listed
    // in the message itself.
    sendMessage(connection, target, atoms.enter, long(source), 5L << 24, long(atoms.uriList), 0, 0);
    // x goes in the upper 16 bits, y in the lower: (640, 300) gives 41943340. A negative y would
    // overwrite x.
    const long point = (long(at.x()) << 16) | long(at.y());
    bool accepted = false;
    bool dropped = false;
    QElapsedTimer sincePosition;
    sincePosition.invalidate();
    while (!stop_) {
        // The invalid timer lets the first position go out at once, later ones every 500 ms.
        if (!accepted && (!sincePosition.isValid() || sincePosition.hasExpired(500))) {
            // Until the target takes the drop here (the window may still be settling).
            sendMessage(connection, target, atoms.position, long(source), 0, point, CurrentTime,
                        long(atoms.copy));
            sincePosition.start();
        }
        XEvent event;
        if (!nextEvent(connection, event, 50)) continue;
        // Bit 0 of the status means acceptance. Several positions may each be answered, so
        // `dropped` keeps the drop to one.
        if (event.type == ClientMessage && event.xclient.message_type == atoms.status &&
            (event.xclient.data.l[1] & 1) && !dropped) {
            accepted = dropped = true;
            sendMessage(connection, target, atoms.drop, long(source), 0, CurrentTime, 0, 0);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            break;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent answer{};
            answer.xselection.type = SelectionNotify;
            answer.xselection.requestor = request.requestor;
            answer.xselection.selection = request.selection;
            answer.xselection.target = request.target;
            answer.xselection.time = request.time;
            // None tells the requestor that the conversion was refused; it stays for any target
            // but the URI list.
            answer.xselection.property = None;
            if (request.target == atoms.uriList) {
                // Written before the notification goes out, since that tells the requestor to read
                // the property.
                XChangeProperty(connection, request.requestor, request.property, atoms.uriList, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.constData()),
                                int(uris.size()));
                answer.xselection.property = request.property;
                taken_ = true;
            }
            XSendEvent(connection, request.requestor, False, NoEventMask, &answer);
            XFlush(connection);
        }
    }
    XDestroyWindow(connection, source);
    XCloseDisplay(connection);
}

} // namespace canterel::test
