#pragma once

#include <QByteArray>
#include <QString>

// Long MP3 songs made at run time of a real song's frames, so that no large file is kept: longer
// than a decoder scans whole when it opens.
namespace canterel::test {

struct SongFrames {
    QByteArray info;  // the encoder's header frame (Xing with a LAME tag)
    QByteArray audio; // every audio frame, in order
    QByteArray quiet; // a quiet 32 kbit/s frame that stands alone (it takes no bytes of earlier frames)
    qint64 frames = 0; // in `audio`
};

// Danny Boy's frames (VBR, 44.1 kHz stereo); empty when the test media is missing.
SongFrames DannyBoyFrames();

// The song's audio `times` over, after its header made to count them when `withHeader`.
QByteArray RepeatedSong(const SongFrames& song, int times, bool withHeader);

// Writes `bytes` to `path`; false when they are not all written.
bool WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace canterel::test
