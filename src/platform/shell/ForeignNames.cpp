#include "platform/shell/ForeignNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace canterel::platform {
namespace {

constexpr char16_t FirstKeptByte = 0xDC80; // the byte 0x80 kept
constexpr char16_t LastKeptByte = 0xDCFF;

// Valid UTF-8 as its characters. A byte order mark is one of them wherever it stands: a name
// may begin with one, or hold one behind a byte that is not UTF-8 (QString::fromUtf8 drops it
// at the start of what it is given).
QString FromUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// The length of the valid UTF-8 sequence at `at` (no overlong form, no surrogate, nothing past
// U+10FFFF); 0 for none.
qsizetype SequenceAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    qsizetype size = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + size > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (qsizetype i = 2; i < size; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return size;
}

bool IsUtf8(QByteArrayView name) {
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype size = SequenceAt(name, at);
        if (size == 0) return false;
        at += size;
    }
    return true;
}

// Whether the character at `at` is a byte kept by PathOfBytes: a low surrogate of that range that
// is not the second half of a pair.
bool IsKeptByte(QStringView path, qsizetype at) {
    const char16_t c = path[at].unicode();
    if (c < FirstKeptByte || c > LastKeptByte) return false;
    return at == 0 || !path[at - 1].isHighSurrogate();
}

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

// The name in `folder` that is not UTF-8 and reads as `name`; empty for none. The folder is read
// only for a name that holds U+FFFD, the mark of bytes that were not UTF-8, as a name the system
// gave the program (the command line, the open dialog) has it.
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

// The folder of `path` as the system opens it: a ".." goes up from where the names before it lead,
// a link's target (QFileInfo's absolute path would take it off by the letters).
QByteArray FolderAsOpened(const QString& path) {
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const qsizetype slash = absolute.lastIndexOf(u'/');
    return QFile::encodeName(slash > 0 ? absolute.first(slash) : QStringLiteral("/"));
}

} // namespace

QString PathOfBytes(QByteArrayView bytes) {
    QString path;
    qsizetype start = 0; // of the run of valid UTF-8 not yet added
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype size = SequenceAt(bytes, at);
        if (size > 0) {
            at += size;
            continue;
        }
        if (path.isEmpty()) path.reserve(bytes.size());
        path += FromUtf8(bytes.sliced(start, at - start));
        path += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
        start = ++at;
    }
    if (start == 0) return FromUtf8(bytes);
    return path + FromUtf8(bytes.sliced(start));
}

QByteArray PathBytes(QStringView path) {
    if (!KeepsForeignBytes(path)) return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype start = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (!IsKeptByte(path, at)) continue;
        bytes += path.sliced(start, at - start).toUtf8();
        bytes += static_cast<char>(path[at].unicode() - 0xDC00);
        start = at + 1;
    }
    return bytes + path.sliced(start).toUtf8();
}

bool KeepsForeignBytes(QStringView path) {
    for (qsizetype at = 0; at < path.size(); ++at)
        if (IsKeptByte(path, at)) return true;
    return false;
}

QString ShownPath(const QString& path) {
    if (!KeepsForeignBytes(path)) return path;
    QString shown = path;
    for (qsizetype at = 0; at < shown.size(); ++at)
        if (IsKeptByte(path, at)) shown[at] = QChar::ReplacementCharacter;
    return shown;
}

bool IsEntryOnDisk(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

bool IsRegularFileOnDisk(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray ForeignNameOnDisk(const QString& path, const QByteArray& nameOnDisk) {
    if (path.isEmpty()) return {};
    const QByteArray bytes = PathBytes(path);
    if (KeepsForeignBytes(path)) return IsEntryOnDisk(bytes) ? bytes : QByteArray();
    if (IsEntryOnDisk(bytes)) return {};
    const QByteArray folder = FolderAsOpened(path);
    QByteArray found = ReadAs(folder, QFileInfo(path).fileName());
    if (found.isEmpty() && !nameOnDisk.isEmpty() && !IsUtf8(nameOnDisk) &&
        IsEntryOnDisk(folder + '/' + nameOnDisk))
        found = nameOnDisk;
    return found.isEmpty() ? QByteArray() : folder + '/' + found;
}

QString ForeignNameRefusal(const QString& path, const QByteArray& nameOnDisk) {
    const QByteArray onDisk = ForeignNameOnDisk(path, nameOnDisk);
    if (onDisk.isEmpty()) return {};
    const QByteArray name = onDisk.sliced(onDisk.lastIndexOf('/') + 1);
    if (!IsUtf8(name))
        return QStringLiteral(
                   "its name on disk, \"%1\", is not UTF-8, and file names are read as UTF-8: "
                   "rename the file in UTF-8 (for example with convmv) to open it")
            .arg(Shown(name));
    // The name is UTF-8: a folder's is not (a collection copied from another system).
    QByteArray folder = onDisk.first(onDisk.lastIndexOf('/'));
    while (!folder.isEmpty() && IsUtf8(folder.sliced(folder.lastIndexOf('/') + 1)))
        folder.truncate(folder.lastIndexOf('/'));
    return QStringLiteral("the name on disk of its folder, \"%1\", is not UTF-8, and file names "
                          "are read as UTF-8: rename the folder in UTF-8 (for example with "
                          "convmv) to open it")
        .arg(Shown(folder.sliced(folder.lastIndexOf('/') + 1)));
}

} // namespace canterel::platform
