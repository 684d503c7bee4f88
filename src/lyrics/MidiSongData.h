#pragma once

#include <QByteArray>
#include <QString>

namespace canterel {

// The MIDI readers keep a whole song in memory; a file larger than this is not taken for one.
inline constexpr qint64 MaxMidiFileBytes = 64 * 1024 * 1024;

// The whole file, or nothing when it cannot be read or is too large to be a song.
bool ReadMidiFileBytes(const QString& path, QByteArray& out);

// Big-endian value of `count` bytes at a 0-based position; 0 when they do not all lie in the data.
quint32 BigEndianAt(const QByteArray& data, qsizetype pos, int count);

} // namespace canterel
