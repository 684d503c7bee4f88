#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace canterel::platform::tags {

class MpegBytes;

// The text frames of an ID3v2 tag that the program shows and edits, as stored.
struct Id3v2Fields {
    QString title;          // TIT2
    QString artist;         // TPE1
    QString album;          // TALB
    QString year;           // TDRC (TYER in v2.3)
    QString comment;        // COMM
    QString track;          // TRCK, may read "3/12"
    QString genre;          // TCON
    QString composer;       // TCOM
    QString originalArtist; // TOPE
    QString copyright;      // TCOP
    QString link;           // WXXX
    QString encoder;        // TENC

    bool operator==(const Id3v2Fields&) const = default;
};

struct Id3v2Read {
    Id3v2Fields fields;
    int majorVersion = 3;
};

// The ID3v2 tag of an MPEG file; nullopt when it has none or cannot be read.
std::optional<Id3v2Read> ReadId3v2(const QString& path);
// The same of a song's bytes (those of a file the caller opened, MpegFileBytes).
std::optional<Id3v2Read> ReadId3v2(MpegBytes& bytes);

// Bytes of an ID3v2 tag at the very start of the data (header, frames, padding, footer); 0
// when there is none. Never more than the data holds.
qint64 LeadingId3v2Size(QByteArrayView data);

// The bytes the ID3v2 tag whose 10-byte header begins `header` declares it takes, however many
// follow; 0 when `header` begins no tag.
qint64 Id3v2TagSize(QByteArrayView header);

// A new tag for the file at `path`: its present tag with the given fields set (every other
// frame kept), in the file's tag version; v2.3 for a file without a tag or with a v2.2 tag, which
// cannot be written back as v2.2. The file itself is not changed.
QByteArray RenderId3v2(const QString& path, const Id3v2Fields& fields);

} // namespace canterel::platform::tags
