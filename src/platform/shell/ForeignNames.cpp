#include "platform/shell/ForeignNames.h"

#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace canterel::platform {
namespace {

// A name as the user can find it: its bytes that are not ASCII as "\xE9".
QString Shown(const QByteArray& name) {
    QString shown;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            shown += QChar(b);
        else
            shown +=
                QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

bool IsUtf8(const QByteArray& name) {
    return QString::fromUtf8(name).toUtf8() == name;
}

// The name in `folder` that is not UTF-8 and reads as `name`; empty for none. The folder is read
// only for a name that holds U+FFFD, the mark of bytes that were not UTF-8.
QByteArray ReadAs(const QByteArray& folder, const QString& name) {
    if (!name.contains(QChar::ReplacementCharacter)) return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing) return {};
    while (const dirent* entry = ::readdir(listing.get())) {
        const QByteArray onDisk(entry->d_name);
        if (!IsUtf8(onDisk) && QFile::decodeName(onDisk) == name) return onDisk;
    }
    return {};
}

} // namespace

bool IsEntryOnDisk(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QByteArray ForeignNameOnDisk(const QString& path, const QByteArray& nameOnDisk) {
    if (path.isEmpty() || IsEntryOnDisk(QFile::encodeName(path))) return {};
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray found = ReadAs(folder, info.fileName());
    if (found.isEmpty() && !nameOnDisk.isEmpty() && !IsUtf8(nameOnDisk) &&
        IsEntryOnDisk(folder + '/' + nameOnDisk))
        found = nameOnDisk;
    return found.isEmpty() ? QByteArray() : folder + '/' + found;
}

QString ForeignNameRefusal(const QString& path, const QByteArray& nameOnDisk) {
    const QByteArray onDisk = ForeignNameOnDisk(path, nameOnDisk);
    if (onDisk.isEmpty()) return {};
    return QStringLiteral(
               "its name on disk, \"%1\", is not UTF-8, and file names are read as UTF-8: "
               "rename the file in UTF-8 (for example with convmv) to open it")
        .arg(Shown(onDisk.sliced(onDisk.lastIndexOf('/') + 1)));
}

} // namespace canterel::platform
