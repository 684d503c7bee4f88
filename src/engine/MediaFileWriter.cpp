#include "engine/MediaFileWriter.h"

#include "platform/shell/FileReplace.h"
#include "platform/shell/UserFile.h"
#include "platform/tags/Id3v1Tag.h"

#include <QFile>

namespace canterel {
namespace {

// Rewrites hold the whole file in memory; larger files are refused rather than risked.
constexpr qint64 MaxRewriteBytes = qint64(1) << 30;
// What follows an old block is kept only when it is more than a line end and a little.
constexpr qsizetype MinKeptTail = 4;

} // namespace

std::optional<MediaFileParts> ReadMediaFileParts(const QString& path, QString* error,
                                                TrailingTag tag) {
    QFile file;
    QString why;
    if (platform::OpenUserFile(file, path, &why) && file.size() > MaxRewriteBytes)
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
    const platform::FileWriteResult result = platform::ReplaceFile(path, pieces);
    return {result.ok, result.error};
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
