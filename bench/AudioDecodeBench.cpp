// Decoding a song of a few minutes to float, plainly and through the tempo stream at 125 % and
// +2 semitones. The "realtime" counter is seconds of audio per second of work.
#include "platform/audio/AudioEngine.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

namespace audio = canterel::platform::audio;

const QString SongPath = QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3");
constexpr int BlockFrames = 4096;

// Reads the stream to its end; the seconds of audio read.
double Drain(audio::Handle stream) {
    audio::ChannelInfo info;
    audio::GetChannelInfo(stream, info);
    std::vector<float> block(static_cast<size_t>(BlockFrames) * info.channels);
    qint64 frames = 0;
    int got = 0;
    while ((got = audio::ReadChannelData(stream, block.data(), BlockFrames)) > 0)
        frames += got;
    benchmark::DoNotOptimize(block.data());
    return static_cast<double>(frames) / info.sampleRate;
}

void Report(benchmark::State& state, double songSeconds) {
    state.counters["realtime"] = benchmark::Counter(
        songSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeMp3ToFloat(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const audio::Handle stream =
            audio::CreateFileStream(SongPath, audio::StreamDecode | audio::SampleFloat);
        if (stream == 0) {
            state.SkipWithError("test song missing");
            return;
        }
        seconds = Drain(stream);
        audio::FreeStream(stream);
    }
    Report(state, seconds);
}
BENCHMARK(BM_DecodeMp3ToFloat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeMp3ThroughTempo(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const audio::Handle source =
            audio::CreateFileStream(SongPath, audio::StreamDecode | audio::SampleFloat);
        const audio::Handle stream = audio::CreateTempoStream(
            source, audio::StreamDecode | audio::SampleFloat | audio::TempoFreeSource);
        if (stream == 0) {
            state.SkipWithError("test song missing");
            return;
        }
        audio::SetTempo(stream, 125);
        audio::SetPitch(stream, 2);
        Drain(stream);
        // Song time: the source's length, whatever the tempo.
        seconds = audio::BytesToSeconds(stream, audio::ChannelLength(stream));
        audio::FreeStream(stream);
    }
    Report(state, seconds);
}
BENCHMARK(BM_DecodeMp3ThroughTempo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
