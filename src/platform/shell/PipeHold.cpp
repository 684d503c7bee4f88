#include "platform/shell/PipeHold.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::platform {

namespace {

bool isPipe(const struct stat& kind) {
    return S_ISFIFO(kind.st_mode);
}

// A pipe opened without waiting for a writer; -1 for anything else, which is never opened: a
// device's open alone may act.
int openPipe(const QByteArray& path) {
    struct stat kind {};
    if (path.isEmpty() || ::stat(path.constData(), &kind) != 0 || !isPipe(kind)) return -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The name may have been given to something else meanwhile.
    if (::fstat(fd, &kind) != 0 || !isPipe(kind)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a writer has come and gone: what it wrote is read and dropped. Linux tells a reader
// that no writer has come yet nothing (no hang-up), and reads it an end of file at once, so only
// the hang-up counts.
bool writerGone(int fd, short events) {
    if (events & POLLIN) {
        char bytes[256];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
    }
    return (events & (POLLHUP | POLLERR)) != 0;
}

} // namespace

void HoldOnPipe(const QByteArray& path, const std::function<bool()>& ended) {
    const int fd = openPipe(path);
    if (fd < 0) return;
    // A signal interrupts the wait; the timeout catches one taken by its handler just before it.
    constexpr int TurnMs = 100;
    while (!ended()) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, TurnMs);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && writerGone(fd, watched.revents)) break;
    }
    ::close(fd);
}

} // namespace canterel::platform
