// decode FILE [--scan]: the format and length of a file as the audio engine decodes it, and the
// frames it decoded, every sample of them ("decoded: N frames"). With --scan only the length is
// printed. The length is the measured one (for MP3, from a scan of the frame headers; a long
// song's is measured on a thread of its own after the open, and waited for here).
#include "platform/audio/AudioEngine.h"

#include <QStringList>
#include <QTextStream>
#include <chrono>
#include <thread>
#include <vector>

namespace canterel::tool {

namespace {

qint64 measuredLength(platform::audio::Handle stream) {
    while (!platform::audio::ChannelLengthMeasured(stream) && platform::audio::ChannelLength(stream) >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return platform::audio::ChannelLength(stream);
}

qint64 decodeAll(platform::audio::Handle stream, int channels) {
    constexpr int BlockFrames = 4096;
    std::vector<float> block(static_cast<size_t>(BlockFrames) * channels);
    qint64 frames = 0;
    for (int got; (got = platform::audio::ReadChannelData(stream, block.data(), BlockFrames)) > 0;)
        frames += got;
    return frames;
}

} // namespace

int cmdDecode(const QStringList& args) {
    namespace audio = platform::audio;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool scanOnly = args.size() == 2 && args[1] == QLatin1String("--scan");
    if (args.size() != 1 && !scanOnly) {
        err << "usage: canterel-tool decode FILE [--scan]\n";
        return 2;
    }
    const audio::Handle stream = audio::CreateFileStream(args[0], audio::StreamDecode);
    if (stream == 0) {
        err << "cannot decode " << args[0] << '\n';
        return 1;
    }
    audio::ChannelInfo info;
    audio::GetChannelInfo(stream, info);
    const qint64 bytes = measuredLength(stream);
    out << "sample rate: " << info.sampleRate << '\n'
        << "channels: " << info.channels << '\n'
        << "length: " << bytes << " bytes, "
        << QString::number(audio::BytesToSeconds(stream, bytes), 'f', 3) << " s\n";
    if (!scanOnly) out << "decoded: " << decodeAll(stream, info.channels) << " frames\n";
    audio::FreeStream(stream);
    return 0;
}

} // namespace canterel::tool
