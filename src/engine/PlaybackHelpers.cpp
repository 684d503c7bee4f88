#include "engine/PlaybackHelpers.h"

#include "core/SystemHelpers.h"
#include "engine/AudioPosition.h"
#include "engine/PlaybackState.h"
#include "platform/audio/AudioEngine.h"

#include <QFileInfo>
#include <cmath>

namespace canterel {

namespace {
// The engine's 64-bit byte counts are kept as their low 32 bits.
qint32 LowHalf(qint64 bytes) {
    return static_cast<qint32>(static_cast<quint32>(bytes));
}
} // namespace

qint32 StreamLength() {
    if (Stream == 0) return 0;
    return LowHalf(platform::audio::ChannelLength(Stream));
}

double GetAudioPosition() {
    if (Stream == 0) return 0;
    return Bytes2Seconds(Stream, LowHalf(platform::audio::ChannelPosition(Stream)));
}

StreamRun SongStreamRun() {
    namespace audio = platform::audio;
    if (Stream == 0 || !audio::ChannelRanOut(Stream)) return StreamRun::Going;
    // A length still estimated may be more than the song holds; a last frame or two that do not
    // decode lose nothing the host would miss.
    constexpr double LostSeconds = 0.1;
    const qint64 missing = audio::ChannelLength(Stream) - audio::ChannelPosition(Stream);
    if (!audio::ChannelLengthMeasured(Stream) ||
        audio::BytesToSeconds(Stream, missing) <= LostSeconds)
        return StreamRun::Ended;
    return StreamRun::CutShort;
}

void SetChannelAttribute(platform::audio::Handle channel, qint32 pan) {
    int frequency = 0;
    int volume = 0;
    int oldPan = 0;
    platform::audio::GetChannelAttributes(channel, frequency, volume, oldPan);
    platform::audio::SetChannelAttributes(channel, frequency, volume, pan);
}

QString GetTempFolder() {
    return GetTempDir();
}

QString GetShortPath(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

qint32 SliderToGain(qint32 value) {
    if (value == 50) return 0;
    const double gain = value > 50 ? (value - 50) / 50.0 * 15 : -((50 - value) / 50.0 * 15);
    return static_cast<qint32>(std::floor(gain));
}

bool SetToneBand(platform::audio::Handle band, float centre, qint32 tone) {
    constexpr float Bandwidth = 18;
    return platform::audio::SetEffectParameters(
        band, platform::audio::ParamEqParameters{centre, Bandwidth, float(SliderToGain(tone))});
}

} // namespace canterel
