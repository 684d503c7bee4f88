// Xlib stays in this file, away from the names its header defines.
#include "WindowAnswer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <X11/Xlib.h>
#include <poll.h>

namespace canterel::test {

namespace {

// The milliseconds the process's main thread has run on a processor so far.
qint64 MainThreadRunMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    return stat.readAll().split(' ').value(0).toLongLong() / 1000000;
}

// Waits up to `limitMs` for the answer to the ping `serial`; whether it came.
bool AnswerCame(Display* connection, Atom protocols, Atom ping, long serial, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < limitMs) {
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            const XClientMessageEvent& message = event.xclient;
            if (event.type == ClientMessage && message.message_type == protocols &&
                Atom(message.data.l[0]) == ping && message.data.l[1] == serial)
                return true;
        }
        pollfd fd{ConnectionNumber(connection), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
    return false;
}

} // namespace

PingAnswers PingUntil(const QString& display, const QString& id, qint64 pid,
                      const std::function<bool()>& done, int everyMs, int limitMs) {
    PingAnswers answers;
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) return answers;
    const Window root = DefaultRootWindow(connection);
    const Window window = Window(id.toULongLong());
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(connection, "_NET_WM_PING", False);
    // The toolkit answers to the root window, for the window manager. Sent there for the masks
    // of substructure redirection and notice, it reaches the window manager, which redirects,
    // and those that watch the root's own structure.
    XSelectInput(connection, root, StructureNotifyMask);
    for (long serial = 1; !done(); ++serial) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = serial; // stands for the time stamp, answered unchanged
        event.xclient.data.l[2] = long(window);
        const qint64 ranBefore = MainThreadRunMs(pid);
        QElapsedTimer waited;
        waited.start();
        XSendEvent(connection, window, False, NoEventMask, &event);
        XFlush(connection);
        ++answers.sent;
        const bool came = AnswerCame(connection, protocols, ping, serial, limitMs);
        answers.longestMs = std::max(answers.longestMs, waited.elapsed());
        answers.longestWorkMs = std::max(answers.longestWorkMs, MainThreadRunMs(pid) - ranBefore);
        if (!came) break;
        ++answers.answered;
        QThread::msleep(quint64(everyMs));
    }
    XCloseDisplay(connection);
    return answers;
}

} // namespace canterel::test
