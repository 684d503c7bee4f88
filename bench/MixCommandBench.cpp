// canterel-tool mix: a 3-minute song with its recorded voice (mono 22.05 kHz take, the four
// effects on) mixed to a WAV file, the program's way, faster than real time. Each run is one
// whole mix (goal: under 6 s). Songs: a generated 44.1 kHz stereo WAV, and the MP3 of the shared
// test media (2:50).
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <numbers>
#include <sndfile.h>
#include <vector>

namespace {

const QString Tool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");
const QString Mp3Song = QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3");
constexpr double Seconds = 180;

bool WriteTone(const QString& path, int rate, int channels, double hertz) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<sf_count_t>(Seconds * rate);
    std::vector<short> data(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = short(6000 * std::sin(2 * std::numbers::pi * hertz * double(i / size_t(channels)) / rate));
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

void Mix(benchmark::State& state, bool mp3) {
    QTemporaryDir dir;
    const QString song = mp3 ? Mp3Song : dir.filePath("song.wav");
    const QString voice = dir.filePath("voice.wav");
    if ((!mp3 && !WriteTone(song, 44100, 2, 220)) || !WriteTone(voice, 22050, 1, 330)) {
        state.SkipWithError("cannot write the files");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        const auto start = std::chrono::steady_clock::now();
        process.start(Tool, {"mix", song, dir.filePath("out.wav"), "--voice", voice, "--dsp-out",
                             "1,50,1,50,1,50,1,50"});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the mix failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

void BM_MixWavSong(benchmark::State& state) {
    Mix(state, false);
}
BENCHMARK(BM_MixWavSong)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_MixMp3Song(benchmark::State& state) {
    Mix(state, true);
}
BENCHMARK(BM_MixMp3Song)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
