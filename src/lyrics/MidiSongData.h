#pragma once

#include <QByteArray>
#include <QString>

#include "platform/midi/SmfFile.h"

namespace canterel {

// The MIDI readers keep a whole song in memory; a file larger than this is not taken for one.
inline constexpr qint64 MaxMidiFileBytes = platform::midi::MaxSmfFileBytes;

// The lyric texts the MIDI readers take from one song; those after them are left out. A long real
// song has a few thousand; the cap keeps a file of nothing but lyric events quick to read.
inline constexpr qsizetype MaxLyricEvents = 100000;

// The whole file, or nothing when it cannot be read or is too large to be a song.
bool ReadMidiFileBytes(const QString& path, QByteArray& out);

// Big-endian value of `count` bytes at a 0-based position; 0 when they do not all lie in the data.
quint32 BigEndianAt(const QByteArray& data, qsizetype pos, int count);

} // namespace canterel
