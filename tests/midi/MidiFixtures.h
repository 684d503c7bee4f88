#pragma once

// Small MIDI files built byte by byte for the tests.

#include "platform/midi/SmfFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>

namespace canterel::test::midi {

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

inline QByteArray delta(quint32 ticks) {
    return platform::midi::encodeVarLen(ticks);
}

inline QByteArray meta(quint32 ticks, int type, const QByteArray& data) {
    return delta(ticks) + bytes({0xFF, type}) + delta(static_cast<quint32>(data.size())) + data;
}

inline QByteArray text(quint32 ticks, const QByteArray& data) {
    return meta(ticks, 0x01, data);
}

inline QByteArray lyric(quint32 ticks, const QByteArray& data) {
    return meta(ticks, 0x05, data);
}

inline QByteArray tempo(quint32 ticks, quint32 micros) {
    return meta(ticks, 0x51,
                bytes({int(micros >> 16) & 0xFF, int(micros >> 8) & 0xFF, int(micros) & 0xFF}));
}

inline QByteArray endOfTrack(quint32 ticks = 0) {
    return meta(ticks, 0x2F, QByteArray());
}

// Filler that makes a file long enough for the readers' 1000-byte rule, without any byte the
// readers search for.
inline QByteArray padding(int size = 1000) {
    return meta(0, 0x7F, QByteArray(size, '\0'));
}

// One track of lyric events in three lines, the last with no break after it, sung from 0 s to
// 3.5 s at division 480 and the default tempo: "Hello ", "Sing along", "World again" (from
// 2.35 s, its syllables shown 0.15 s early).
inline QByteArray worldAgain() {
    return lyric(0, "Hel") + lyric(480, "lo ") + lyric(0, "\r") + lyric(480, "Sing ") +
           lyric(480, "a") + lyric(480, "long") + lyric(0, "\r") + lyric(480, "World ") +
           lyric(480, "a") + lyric(480, "gain") + endOfTrack(480);
}

inline QByteArray chunk(const QByteArray& data) {
    QByteArray out("MTrk");
    const auto n = static_cast<quint32>(data.size());
    for (int i = 3; i >= 0; --i)
        out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    return out + data;
}

inline QByteArray header(int format, int tracks, int division) {
    return QByteArray("MThd\0\0\0\6", 8) +
           bytes({0, format, tracks >> 8, tracks & 0xFF, division >> 8, division & 0xFF});
}

inline QByteArray file(int format, int division, std::initializer_list<QByteArray> tracks) {
    QByteArray out = header(format, static_cast<int>(tracks.size()), division);
    for (const QByteArray& t : tracks)
        out += chunk(t);
    return out;
}

inline QString save(const QString& path, const QByteArray& data) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
    return path;
}

} // namespace canterel::test::midi
