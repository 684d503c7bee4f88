#pragma once

// Small media files made by the engine's tests.
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace canterel::test {

inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QByteArray sha1(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// MPEG-1 layer III frames, 128 kbit/s, 44100 Hz, joint stereo, original; 417 bytes each.
inline QByteArray mpegFrames(int count) {
    return (QByteArrayLiteral("\xFF\xFB\x90\x64") + QByteArray(413, '\0')).repeated(count);
}

inline QByteArray id3v1Tag(const char* title, const char* artist, int genre = 17, int track = 4) {
    return platform::tags::RenderId3v1({title, artist, "Album", "1999", "Comment", track, genre});
}

// An ID3v2 tag with the given fields, as a v2.3 tag rendered for a file without one.
inline QByteArray id3v2Tag(const QTemporaryDir& dir, const platform::tags::Id3v2Fields& fields) {
    const QString bare = writeFile(dir.filePath("bare-for-tag.mp3"), mpegFrames(2));
    return platform::tags::RenderId3v2(bare, fields);
}

inline void appendBigEndian32(QByteArray& bytes, quint32 n) {
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
}

// A format-0 MIDI file, division 96, with the given track events and End of Track appended.
inline QByteArray midiFile(const QByteArray& events, quint32 headerLength = 6) {
    const QByteArray track = events + QByteArrayLiteral("\0\xFF\x2F\0");
    QByteArray file = QByteArrayLiteral("MThd");
    appendBigEndian32(file, headerLength);
    file.append(QByteArrayLiteral("\0\0\0\x01\0\x60MTrk"));
    appendBigEndian32(file, static_cast<quint32>(track.size()));
    return file + track;
}

// A folder nobody may write into: read-only for a plain user, immutable for root (who ignores
// permissions). False when neither can be had here.
inline bool lockFolder(const QString& folder, bool lock) {
    if (geteuid() != 0) {
        const auto writable = lock ? QFile::Permissions() : QFile::WriteOwner;
        return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | writable);
    }
    return QProcess::execute("chattr", {lock ? "+i" : "-i", folder}) == 0;
}

} // namespace canterel::test
