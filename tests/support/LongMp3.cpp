/*
 * Cuts a real MP3 into its header frame and audio, then repeats the audio end to end into a long
 * song whose header counts can be rewritten to match.
 */
#include "support/LongMp3.h"

#include "platform/tags/MpegFrames.h"
#include "support/TestData.h"

#include <QFile>

namespace canterel::test {

namespace tags = platform::tags;

SongFrames DannyBoyFrames() {
    QFile file(testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray song = file.readAll();
    tags::MpegMemoryBytes bytes(song);
    const auto stream = tags::ScanMpegStream(bytes, tags::MpegWalk::Whole, 1);
    // The quiet frame ends where the second one starts, so two offsets are the least that will do.
    if (!stream || stream->frameOffsets.size() < 2) return {};
    const qint64 audioStart = stream->frameOffsets.front();
    const qint64 last = stream->frameOffsets.back();
    // Offsets mark only where frames start; the last frame's own length gives the end.
    const qint64 audioEnd = last + tags::ParseMpegFrameHeader(song.sliced(last, 4))->frameBytes();
    SongFrames frames;
    frames.info = song.sliced(stream->firstFrameOffset, audioStart - stream->firstFrameOffset);
    frames.audio = song.sliced(audioStart, audioEnd - audioStart);
    // The first audio frame: 32 kbit/s, its main data in itself.
    frames.quiet = song.sliced(audioStart, stream->frameOffsets[1] - audioStart);
    frames.frames = stream->frames;
    return frames;
}

QByteArray RepeatedSong(const SongFrames& song, int times, bool withHeader) {
    const QByteArray audio = song.audio.repeated(times);
    if (!withHeader) return audio;
    QByteArray info = song.info;
    const qsizetype xing = info.indexOf("Xing");
    const auto put = [&](qsizetype at, quint32 value) {
        // Highest byte first: 0x1234 is stored as 00 00 12 34.
        for (int i = 0; i < 4; ++i) info[at + i] = char(value >> (24 - 8 * i));
    };
    // The counts come after the tag's four letters and four bytes of flags.
    put(xing + 8, quint32(song.frames * times));
    // The byte count takes in the header frame too.
    put(xing + 12, quint32(info.size() + audio.size()));
    return info + audio;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    // QFile buffers what it is given, so a failed write may show only at the flush.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

} // namespace canterel::test
