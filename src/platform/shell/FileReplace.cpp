#include "platform/shell/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace canterel::platform {
namespace {

FileWriteResult failure(const QString& path, const QString& why) {
    return {false, QStringLiteral("%1: %2").arg(path, why)};
}

QString systemError(int number) {
    return QString::fromStdString(std::generic_category().message(number));
}

// Every byte is written or the write fails with the system's reason; a full disk shows here.
int writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// The file a path names, through symbolic links, so that a link stays a link.
QString targetOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// The process's file-creation mask, read without setting it (setting it to read it back would
// change it for a moment for every thread).
mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// The permissions of the file being replaced; those of a new file for a path that has none.
mode_t modeFor(const QString& target) {
    struct stat original {};
    if (::stat(QFile::encodeName(target).constData(), &original) == 0)
        return original.st_mode & 07777;
    return 0666 & ~processUmask();
}

// Why `folder` cannot take a file: it is not there, or a file stands where the path needs a
// folder (the nearest part of the path that is there says which). Empty for a folder.
QString folderTrouble(const QString& folder) {
    if (QFileInfo(folder).isDir()) return {};
    for (QString at = folder; !at.isEmpty();) {
        const QFileInfo part(at);
        if (part.exists()) {
            if (!part.isDir()) return QStringLiteral("%1 is a file, not a folder").arg(at);
            break;
        }
        const QString parent = part.absolutePath();
        at = parent == at ? QString() : parent;
    }
    return QStringLiteral("the folder %1 is not there").arg(folder);
}

} // namespace

bool PermitsWriting(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

FileWriteResult ReplaceFile(const QString& path, const QList<QByteArrayView>& pieces) {
    // Plain system calls, each checked: buffered file classes can report a short write on a
    // full disk as success and then rename the short file over the old one.
    const QString target = targetOf(path);
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) return failure(path, QStringLiteral("not a regular file"));
    if (const QString trouble = folderTrouble(info.absolutePath()); !trouble.isEmpty())
        return failure(path, trouble);
    if (!PermitsWriting(target)) return failure(path, QStringLiteral("the file is read-only"));
    if (!PermitsWriting(info.absolutePath()))
        return failure(path, QStringLiteral("the folder is read-only"));
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) return failure(path, temp.errorString());
    const int fd = temp.handle();
    for (const QByteArrayView piece : pieces) {
        if (const int error = writeAll(fd, piece)) return failure(path, systemError(error));
    }
    if (::fchmod(fd, modeFor(target)) != 0 || ::fsync(fd) != 0) return failure(path, systemError(errno));
    if (::rename(QFile::encodeName(temp.fileName()).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return failure(path, systemError(errno));
    temp.setAutoRemove(false);
    return {true, {}};
}

} // namespace canterel::platform
