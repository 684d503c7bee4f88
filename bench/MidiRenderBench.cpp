// The synthesizer renders a whole song (midi/tttheme2.mid, 105 s) into the mixer's blocks on
// one core, as the device pulls it; the counter "realtime" is song seconds per second of work.
// Compare with Debian's reference: fluidsynth -F out.wav -ni -R 0 -C 0 SOUNDFONT FILE (the
// reverb and chorus setting matches ours), or without -R 0 -C 0 against the second benchmark.
#include "platform/audio/AudioEngine.h"
#include "platform/midi/Performance.h"
#include "platform/midi/SmfFile.h"
#include "platform/midi/SoundFont.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

namespace midi = canterel::platform::midi;
constexpr int Block = 256;

void renderSong(benchmark::State& state, bool reverbAndChorus) {
    const auto read = midi::readSmfFile(QStringLiteral(CANTEREL_TESTDATA "/midi/tttheme2.mid"));
    QString error;
    const auto performance = midi::Performance::Create({midi::FindSoundFont(), reverbAndChorus}, error);
    if (!read.file || !performance) {
        state.SkipWithError("test song or SoundFont missing");
        return;
    }
    const QByteArray song = midi::writeSmfFormat0(*read.file);
    const double seconds = read.file->lengthSeconds();
    std::vector<float> block(2 * Block);
    for (auto _ : state) {
        performance->load(song);
        performance->play(0);
        while (performance->songSeconds() < seconds) {
            std::fill(block.begin(), block.end(), 0.0f);
            performance->render(block.data(), Block);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RenderSong(benchmark::State& state) {
    renderSong(state, false);
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSongWithReverbAndChorus(benchmark::State& state) {
    renderSong(state, true);
}
BENCHMARK(BM_RenderSongWithReverbAndChorus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
