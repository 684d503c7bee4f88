#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

#include "platform/midi/SmfFile.h"

namespace canterel {

// The MIDI readers keep a whole song in memory; a file larger than this is not taken for one.
inline constexpr qint64 MaxMidiFileBytes = platform::midi::MaxSmfFileBytes;

// The lyric texts the MIDI readers take from one song; those after them are left out. A long real
// song has a few thousand; the cap keeps a file of nothing but lyric events quick to read.
inline constexpr qsizetype MaxLyricEvents = 100000;

// The whole file, or nothing when it cannot be read or is too large to be a song. While a
// HeldMidiFile holds the file, its bytes, shared and not read again.
bool ReadMidiFileBytes(const QString& path, QByteArray& out);

// The file read as a MIDI song (platform::midi::readSmfFile); while a HeldMidiFile holds the
// file, its parse, made once.
platform::midi::SmfReadResult ReadMidiSong(const QString& path);

// `data` read as a MIDI song (platform::midi::readSmf); the held parse when `data` is a held
// file's bytes, shared.
platform::midi::SmfReadResult ParseMidiData(const QByteArray& data);

// One read of a MIDI song for every reader of its open: the song's information, its title, its
// settings block, its lyric readers and the search of its end all want the whole file, and a
// song can be tens of megabytes. While one is held for a file, those readers take its bytes and
// its parse from it: the file is read and parsed once, when first wanted, and both are let go
// with the hold. One made for the file an outer one holds shares that one's. Held on the stack,
// on one thread; the innermost holds.
class HeldMidiFile {
public:
    explicit HeldMidiFile(const QString& path);
    // For the song `open` is open on (OpenUserFile), whose first bytes `start` holds, read
    // already: its bytes and its parse come from them, read now unless an outer hold has them,
    // and the file is not opened again, nor read again when `start` is all of it.
    HeldMidiFile(const QString& path, QFile& open, QByteArrayView start);
    ~HeldMidiFile();
    HeldMidiFile(const HeldMidiFile&) = delete;
    HeldMidiFile& operator=(const HeldMidiFile&) = delete;

    // The innermost hold of this thread when it is for the file at `path`; null otherwise.
    static const HeldMidiFile* For(const QString& path);
    // The innermost hold of this thread whose bytes are `data`; null otherwise.
    static const HeldMidiFile* Holding(const QByteArray& data);

    // The file's bytes, read at the first ask; false when it cannot be read or is too large.
    bool Bytes(QByteArray& out) const;
    // The bytes, when they have been read already: a reader that would read only part of the
    // file searches them instead. Null before.
    const QByteArray* BytesRead() const;
    // The file read as a MIDI song, parsed at the first ask.
    const platform::midi::SmfReadResult& Song() const;

private:
    struct Content;
    std::shared_ptr<Content> content_;
    HeldMidiFile* outer_;
};

// Big-endian value of `count` bytes at a 0-based position; 0 when they do not all lie in the data.
quint32 BigEndianAt(const QByteArray& data, qsizetype pos, int count);

} // namespace canterel
