#include "platform/shell/ProcessTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

const QString Pattern = QStringLiteral("canterel-tmp-");
// The lock is taken under another name and then renamed to this one, so a lock file that can be
// seen is always held while its process lives.
const QString LockName = QStringLiteral(".owner");

// Removes a folder of an earlier process of this user that no longer runs. A folder without a
// lock file is left alone: it may be one being made.
void removeIfStale(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + u'/' + LockName).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QDir(folder).removeRecursively();
    ::close(fd);
}

void removeStaleFolders() {
    const QDir temporary(QDir::tempPath());
    const QFileInfoList folders = temporary.entryInfoList({Pattern + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& folder : folders)
        if (folder.ownerId() == ::geteuid()) removeIfStale(folder.absoluteFilePath());
}

// Holds the lock of `folder` until the process ends (the descriptor is never closed).
bool holdLock(const QString& folder) {
    const QString taking = folder + QStringLiteral("/.owner-new");
    const int fd = ::open(QFile::encodeName(taking).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX) != 0 || !QFile::rename(taking, folder + u'/' + LockName)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString makeFolder() {
    removeStaleFolders();
    // Removed with its content when the process ends normally.
    static QTemporaryDir folder(QDir::tempPath() + u'/' + Pattern + QStringLiteral("XXXXXX"));
    if (!folder.isValid() || !holdLock(folder.path())) return {};
    return folder.path();
}

} // namespace

QString ProcessTempFolder() {
    // Never destroyed: the end at a library's exit removes the folder from an exit handler, which
    // may run after the end of the static objects made after it.
    static const auto& folder = *new QString(makeFolder());
    return folder;
}

} // namespace canterel::platform
