#include "platform/shell/UserFile.h"

#include "platform/shell/ForeignNames.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace canterel::platform {
namespace {

// Why a file of this kind is not read; empty for a regular file.
QString kindRefusal(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return QStringLiteral("is a folder, not a file");
    if (S_ISFIFO(mode)) return QStringLiteral("is a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("is a device, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("is a socket, not a file");
    return QStringLiteral("is not a regular file");
}

// A descriptor open for reading on a regular file, or -1 with the reason. The open itself does
// not wait (a named pipe without a writer would hold it), and the kind is asked of what was
// opened, so a file swapped in between cannot slip through.
int openRegular(const QString& path, QString& why) {
    if (path.isEmpty()) {
        why = QStringLiteral("no file named");
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) why = ForeignNameRefusal(path);
        if (why.isEmpty()) why = QString::fromStdString(std::generic_category().message(error));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = QString::fromStdString(std::generic_category().message(errno));
    else
        why = kindRefusal(info.st_mode);
    if (why.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) return fd;
    if (why.isEmpty()) why = QString::fromStdString(std::generic_category().message(errno));
    ::close(fd);
    return -1;
}

} // namespace

bool OpenUserFile(QFile& file, const QString& path, QString* why) {
    QString reason;
    const int fd = openRegular(path, reason);
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    if (fd >= 0) reason = file.errorString();
    if (why) *why = reason;
    return false;
}

QByteArray ReadUpTo(QFile& file, qint64 limit) {
    // The size the file has now, and one block more for one that grows while it is read.
    constexpr qint64 block = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qint64 want = std::min(limit - bytes.size(), std::max(file.bytesAvailable(), block));
        const QByteArray more = file.read(want);
        if (more.isEmpty()) break;
        bytes += more;
    }
    return bytes;
}

bool ReadWhole(QFile& file, QByteArray& out) {
    const qint64 size = file.size();
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(file.handle(), bytes.data() + done, size_t(size - done), done);
        if (got <= 0) return false;
        done += got;
    }
    out = bytes;
    return true;
}

QString PathBeforeNul(const QString& path) {
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.first(nul);
}

QString UserFileRefusal(const QString& path) {
    QString why;
    const int fd = openRegular(path, why);
    if (fd < 0) return why;
    ::close(fd);
    return {};
}

} // namespace canterel::platform
