#include "platform/shell/FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace canterel::platform {

namespace {

using namespace std::chrono_literals;

// How often a start that waits asks again: the holder keeps it for milliseconds.
constexpr auto retryEvery = 2ms;

} // namespace

FileLock::FileLock(const QString& path, std::chrono::milliseconds limit) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0)) {
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= end) return;
        std::this_thread::sleep_for(retryEvery);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace canterel::platform
