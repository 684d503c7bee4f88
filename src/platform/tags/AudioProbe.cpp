/*
 * Tells which kind of audio a file holds and gathers its length, rate and channels. The path
 * overload opens the file and hands its bytes to the other one, which picks a single parser by the
 * first 12 bytes: TagLib for RIFF/WAVE and Ogg, ScanMpegStream for the rest. Each branch fills the
 * same AudioProbe, and one that fails leaves the kind at its default with the file size still set.
 */
#include "platform/tags/AudioProbe.h"

#include "platform/shell/UserFile.h"
#include "platform/tags/MpegFileBytes.h"
#include "platform/tags/SongBytesStream.h"

#include <QFile>
#include <cmath>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace canterel::platform::tags {
namespace {

// Of several values under one key the first counts. to8Bit(true) gives UTF-8, which fromStdString
// expects.
QString firstValue(const TagLib::Ogg::XiphComment& comment, const char* key) {
    const auto& fields = comment.fieldListMap();
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.isEmpty()) return {};
    return QString::fromStdString(it->second.front().to8Bit(true));
}

// The size test must come first, as sliced(8, 4) needs 12 bytes. RIFF of another form, such as
// AVI, goes on to the MPEG scan.
bool isRiffWave(QByteArrayView data) {
    return data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WAVE";
}

void takeProperties(AudioProbe& probe, const TagLib::AudioProperties& properties) {
    probe.seconds = properties.lengthInMilliseconds() / 1000.0;
    probe.sampleRate = properties.sampleRate();
    probe.channels = properties.channels();
}

void probeWav(AudioProbe& probe, MpegBytes& bytes) {
    SongBytesStream stream(bytes);
    TagLib::RIFF::WAV::File file(&stream);
    if (!file.isValid() || !file.audioProperties() || file.audioProperties()->sampleRate() <= 0)
        return;
    probe.kind = AudioKind::Wav;
    takeProperties(probe, *file.audioProperties());
}

void probeVorbis(AudioProbe& probe, MpegBytes& bytes) {
    SongBytesStream stream(bytes);
    TagLib::Ogg::Vorbis::File file(&stream);
    if (!file.isValid() || !file.audioProperties() || file.audioProperties()->sampleRate() <= 0)
        return;
    probe.kind = AudioKind::OggVorbis;
    // Must precede the bitrate, which divides by these seconds: 3,000,000 bytes over 200 s give
    // 120 kbps.
    takeProperties(probe, *file.audioProperties());
    // The average over the whole file, which the stream's nominal rate often is not.
    if (probe.seconds > 0)
        probe.bitrateKbps =
            static_cast<int>(std::lround(probe.fileSize * 8 / probe.seconds / 1000));
    if (const TagLib::Ogg::XiphComment* comment = file.tag()) {
        probe.oggTitle = firstValue(*comment, "TITLE");
        probe.oggArtist = firstValue(*comment, "ARTIST");
    }
}

void takeMpeg(AudioProbe& probe, const MpegStream& stream) {
    probe.kind = AudioKind::Mpeg;
    probe.seconds = stream.seconds;
    probe.bitrateKbps = stream.bitrateKbps;
    probe.sampleRate = stream.first.sampleRate;
    probe.channels = stream.first.channels();
    probe.mpeg = stream;
}

} // namespace

AudioProbe ProbeAudioFile(const QString& path, MpegWalk walk) {
    QFile file;
    if (!OpenUserFile(file, path)) return {};
    MpegFileBytes bytes(file);
    return ProbeAudioFile(bytes, walk);
}

AudioProbe ProbeAudioFile(MpegBytes& bytes, MpegWalk walk) {
    AudioProbe probe;
    probe.fileSize = bytes.size();
    // An empty file has a known length, zero, and no head to look at.
    if (probe.fileSize == 0) {
        probe.seconds = 0.0;
        return probe;
    }
    const QByteArrayView head = bytes.at(0, 12);
    // RIFF and Ogg files are told by their first bytes; their data may hold byte patterns that
    // look like MPEG frames.
    if (isRiffWave(head)) {
        probeWav(probe, bytes);
        return probe;
    }
    // Any Ogg stream ends here, so one that is not Vorbis is never scanned as MPEG.
    if (head.startsWith("OggS")) {
        probeVorbis(probe, bytes);
        return probe;
    }
    if (const auto stream = ScanMpegStream(bytes, walk)) takeMpeg(probe, *stream);
    return probe;
}

} // namespace canterel::platform::tags
