/*
 * Converts between the 128 bytes at a song's end and their fields, by fixed offsets. Reading by
 * path wraps the opened file in MpegFileBytes and goes on to the other overload, which returns the
 * raw tag or nothing. ParseId3v1 tests neither size nor marker, so EndsWithId3v1 has to come
 * first.
 */
#include "platform/tags/Id3v1Tag.h"

#include "platform/shell/UserFile.h"
#include "platform/tags/MpegFileBytes.h"

#include <QFile>

namespace canterel::platform::tags {
namespace {

constexpr qsizetype TitleAt = 3, ArtistAt = 33, AlbumAt = 63, YearAt = 93, CommentAt = 97;
constexpr qsizetype TextWidth = 30, YearWidth = 4, TrackedCommentWidth = 28;
constexpr qsizetype TrackMarkerAt = 125, TrackAt = 126, GenreAt = 127;

QByteArray field(QByteArrayView tag, qsizetype at, qsizetype width) {
    QByteArrayView bytes = tag.sliced(at, width);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes = bytes.first(nul);
    return bytes.toByteArray();
}

// Replaces exactly as many bytes as it writes, so the tag keeps its size and a short text leaves
// the NULs behind it.
void put(QByteArray& tag, qsizetype at, qsizetype width, const QByteArray& text) {
    const QByteArray bytes = text.left(width);
    tag.replace(at, bytes.size(), bytes);
}

} // namespace

bool EndsWithId3v1(QByteArrayView data) {
    return data.size() >= Id3v1TagSize && data.last(Id3v1TagSize).startsWith("TAG");
}

Id3v1Fields ParseId3v1(QByteArrayView data) {
    const QByteArrayView tag = data.last(Id3v1TagSize);
    Id3v1Fields fields;
    fields.title = field(tag, TitleAt, TextWidth);
    fields.artist = field(tag, ArtistAt, TextWidth);
    fields.album = field(tag, AlbumAt, TextWidth);
    fields.year = field(tag, YearAt, YearWidth);
    // A NUL at 125 followed by, say, 7 at 126 means track 7 and a 28-byte comment; with a letter
    // at 125, the comment has all 30 bytes.
    const bool tracked = tag[TrackMarkerAt] == '\0' && tag[TrackAt] != '\0';
    fields.comment = field(tag, CommentAt, tracked ? TrackedCommentWidth : TextWidth);
    fields.track = tracked ? static_cast<unsigned char>(tag[TrackAt]) : 0;
    fields.genre = static_cast<unsigned char>(tag[GenreAt]);
    return fields;
}

QByteArray RenderId3v1(const Id3v1Fields& fields) {
    QByteArray tag(Id3v1TagSize, '\0');
    tag.replace(0, 3, "TAG");
    put(tag, TitleAt, TextWidth, fields.title);
    put(tag, ArtistAt, TextWidth, fields.artist);
    put(tag, AlbumAt, TextWidth, fields.album);
    put(tag, YearAt, YearWidth, fields.year);
    const bool tracked = fields.track >= 1 && fields.track <= 255;
    // A tracked comment ends at 97 + 28 = 125, so that byte stays NUL as the marker ParseId3v1
    // looks for.
    put(tag, CommentAt, tracked ? TrackedCommentWidth : TextWidth, fields.comment);
    if (tracked) tag[TrackAt] = static_cast<char>(fields.track);
    tag[GenreAt] = static_cast<char>(fields.genre & 0xFF);
    return tag;
}

QByteArray ReadId3v1Bytes(const QString& path) {
    QFile file;
    if (!OpenUserFile(file, path)) return {};
    MpegFileBytes bytes(file);
    return ReadId3v1Bytes(bytes);
}

QByteArray ReadId3v1Bytes(MpegBytes& bytes) {
    if (bytes.size() < Id3v1TagSize) return {};
    const QByteArrayView tail = bytes.at(bytes.size() - Id3v1TagSize, Id3v1TagSize);
    // Copied, because the view points into the reader's buffer, which is gone once the path
    // overload returns.
    return EndsWithId3v1(tail) ? tail.toByteArray() : QByteArray();
}

} // namespace canterel::platform::tags
