#include "engine/MediaFileWriter.h"

#include "platform/tags/Id3v1Tag.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace canterel {
namespace {

// Rewrites hold the whole file in memory; larger files are refused rather than risked.
constexpr qint64 MaxRewriteBytes = qint64(1) << 30;
// What follows an old block is kept only when it is more than a line end and a little.
constexpr qsizetype MinKeptTail = 4;

MediaWriteResult failure(const QString& path, const QString& why) {
    return {false, QStringLiteral("%1: %2").arg(path, why)};
}

QString systemError() {
    return QString::fromStdString(std::generic_category().message(errno));
}

// Every byte is written or the write fails; a short write (a full disk) is a failure.
bool writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

// The file a path names, through symbolic links, so that a link stays a link.
QString targetOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Whether the permission bits that apply to this user allow writing. The bits are read rather
// than asked of the system, so a song or folder marked read-only stays untouched even for the
// administrator, whom the system would let through. A path that does not exist permits it.
bool permitsWriting(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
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

} // namespace

std::optional<MediaFileParts> ReadMediaFileParts(const QString& path, QString* error,
                                                TrailingTag tag) {
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else if (file.size() > MaxRewriteBytes)
        why = QStringLiteral("file too large to rewrite");
    if (why.isEmpty()) {
        QByteArray bytes = file.readAll();
        if (bytes.size() == file.size()) {
            MediaFileParts parts;
            if (tag == TrailingTag::Id3v1 && platform::tags::EndsWithId3v1(bytes)) {
                parts.id3v1 = bytes.last(platform::tags::Id3v1TagSize);
                bytes.chop(platform::tags::Id3v1TagSize);
            }
            parts.content = std::move(bytes);
            return parts;
        }
        why = file.errorString();
    }
    if (error) *error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}

MediaWriteResult WriteMediaFile(const QString& path, const QList<QByteArrayView>& pieces) {
    // Plain system calls, each checked: buffered file classes can report a short write on a
    // full disk as success.
    const QString target = targetOf(path);
    const QFileInfo info(target);
    // The rename would replace a song the user may not write, so such a song is refused.
    if (!permitsWriting(target) || !permitsWriting(info.absolutePath()))
        return failure(path, QStringLiteral("no permission to write"));
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) return failure(path, temp.errorString());
    const int fd = temp.handle();
    for (const QByteArrayView piece : pieces) {
        if (!writeAll(fd, piece)) return failure(path, systemError());
    }
    if (::fchmod(fd, modeFor(target)) != 0) return failure(path, systemError());
    if (::fsync(fd) != 0) return failure(path, systemError());
    if (::rename(QFile::encodeName(temp.fileName()).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return failure(path, systemError());
    temp.setAutoRemove(false);
    return {true, {}};
}

MediaWriteResult
RewriteMediaContent(const QString& path,
                    const std::function<QByteArray(const QByteArray& content)>& compose,
                    TrailingTag tag) {
    QString error;
    const auto parts = ReadMediaFileParts(path, &error, tag);
    if (!parts) return {false, error};
    const QByteArray content = compose(parts->content);
    return WriteMediaFile(path, {content, parts->id3v1});
}

namespace {

// The pieces ReplaceTailBlock joins, as views into `content` and `block`.
QList<QByteArrayView> TailBlockPieces(QByteArrayView content, QByteArrayView startMarker,
                                      QByteArrayView endMarker, QByteArrayView block) {
    const qsizetype start = content.lastIndexOf(startMarker);
    const qsizetype end = content.lastIndexOf(endMarker);
    const bool complete = start >= 0 && end >= start;
    const QByteArrayView before = complete ? content.first(start) : content;
    const QByteArrayView after = complete ? content.sliced(end + endMarker.size()) : QByteArrayView();
    QList<QByteArrayView> pieces{before, "\r\n", block};
    if (after.size() > MinKeptTail) pieces << after << "\r\n";
    return pieces;
}

} // namespace

QByteArray ReplaceTailBlock(const QByteArray& content, QByteArrayView startMarker,
                            QByteArrayView endMarker, QByteArrayView block) {
    QByteArray result;
    for (const QByteArrayView piece : TailBlockPieces(content, startMarker, endMarker, block))
        result.append(piece);
    return result;
}

// The pieces go to the file as they stand: a song of many megabytes is not copied once more.
MediaWriteResult WriteTailBlock(const QString& path, QByteArrayView startMarker,
                                QByteArrayView endMarker, QByteArrayView block, TrailingTag tag) {
    QString error;
    const auto parts = ReadMediaFileParts(path, &error, tag);
    if (!parts) return {false, error};
    QList<QByteArrayView> pieces = TailBlockPieces(parts->content, startMarker, endMarker, block);
    pieces << parts->id3v1;
    return WriteMediaFile(path, pieces);
}

} // namespace canterel
