#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace canterel::platform::tags {

class MpegBytes;

constexpr qsizetype Id3v1TagSize = 128;
constexpr int Id3v1NoGenre = 255;

// The fields of an ID3v1 (or v1.1, with a track number) tag. Texts are the tag's bytes; the
// program decides their code page.
struct Id3v1Fields {
    QByteArray title;
    QByteArray artist;
    QByteArray album;
    QByteArray year;
    QByteArray comment;
    int track = 0;
    int genre = Id3v1NoGenre;
};

// True when the data's last 128 bytes are an ID3v1 tag.
bool EndsWithId3v1(QByteArrayView data);

// The tag in the last 128 bytes of the data; call only when EndsWithId3v1. Texts end at their
// first NUL.
Id3v1Fields ParseId3v1(QByteArrayView data);

// The 128 bytes of a tag: texts cut to their field widths and padded with NULs; a track number of
// 1 to 255 makes it a v1.1 tag with a comment of at most 28 bytes.
QByteArray RenderId3v1(const Id3v1Fields& fields);

// The last 128 bytes of the file when they are an ID3v1 tag; empty otherwise.
QByteArray ReadId3v1Bytes(const QString& path);
// The same of a song's bytes (those of a file the caller opened, MpegFileBytes).
QByteArray ReadId3v1Bytes(MpegBytes& bytes);

} // namespace canterel::platform::tags
