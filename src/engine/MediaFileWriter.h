#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace canterel {

// Every rewrite of a user's media file goes through here: the new bytes are written to a
// temporary file in the file's own folder, flushed to disk and renamed over the original, so a
// failure at any point leaves the original as it was.

// A media file split into its content and its trailing ID3v1 tag (empty when it has none).
struct MediaFileParts {
    QByteArray content;
    QByteArray id3v1;
};

// Whether the last 128 bytes are taken as an ID3v1 tag: a MIDI file has none, so its bytes are
// all content whatever they spell.
enum class TrailingTag { Id3v1, None };

struct MediaWriteResult {
    bool ok = false;
    QString error;
};

// Reads the whole file; nullopt (and the reason in `error`) when it cannot be read or is too
// large to rewrite in memory.
std::optional<MediaFileParts> ReadMediaFileParts(const QString& path, QString* error = nullptr,
                                                TrailingTag tag = TrailingTag::Id3v1);

// Replaces the file by the pieces, in order; a new file gets the permissions the user's mask
// gives new files.
MediaWriteResult WriteMediaFile(const QString& path, const QList<QByteArrayView>& pieces);

// Replaces the content before the trailing ID3v1 tag by what `compose` makes of it; the tag's
// 128 bytes come through unchanged.
MediaWriteResult
RewriteMediaContent(const QString& path,
                    const std::function<QByteArray(const QByteArray& content)>& compose,
                    TrailingTag tag = TrailingTag::Id3v1);

// The content with `block` in place of its last complete block: the text before the last start
// marker, CR LF, the block as given (its writer ends it with CR LF), then the text after the
// last end marker followed by CR LF when it is longer than 4 bytes. Without a complete block
// (either marker missing, or the last end marker standing before the last start marker) the
// block is appended after the whole content and CR LF.
QByteArray ReplaceTailBlock(const QByteArray& content, QByteArrayView startMarker,
                            QByteArrayView endMarker, QByteArrayView block);

// ReplaceTailBlock applied to the file, before its ID3v1 tag.
MediaWriteResult WriteTailBlock(const QString& path, QByteArrayView startMarker,
                                QByteArrayView endMarker, QByteArrayView block,
                                TrailingTag tag = TrailingTag::Id3v1);

} // namespace canterel
