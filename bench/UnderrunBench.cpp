// Ten seconds of a song through a tempo stream whose reads stall 50 ms at random (as a slow disk
// would), while another thread asks for the position and the play flag every millisecond; on
// the null device and on the PortAudio path through an ALSA "file" device in a private home.
// The "Changes" runs also move the key every quarter second (each change drops the mix made
// ahead, which then has to be made again while reads stall). Reports the underruns (blocks that
// ran dry; the goal is none), the stalls and the changes.
#include "platform/audio/AudioEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <random>
#include <sndfile.h>
#include <thread>
#include <vector>

using namespace canterel::platform::audio;

namespace {

constexpr int Rate = OutputRate;

QString WriteTone(const QTemporaryDir& dir, int seconds) {
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    SF_INFO format{};
    format.samplerate = Rate;
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &format);
    std::vector<float> data(2 * static_cast<size_t>(seconds) * Rate);
    for (size_t i = 0; i < data.size() / 2; ++i) {
        data[2 * i] = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(i) / Rate));
        data[2 * i + 1] = 0.3f * float(std::sin(2 * M_PI * 330.0 * double(i) / Rate));
    }
    sf_writef_float(file, data.data(), seconds * Rate);
    sf_close(file);
    return path;
}

// A source whose reads now and then stall.
class StallingSource final : public Decoder {
public:
    StallingSource(std::unique_ptr<Decoder> inner, std::atomic<int>& stalls)
        : inner_(std::move(inner)), stalls_(stalls) {}
    int sampleRate() const override { return inner_->sampleRate(); }
    int channels() const override { return inner_->channels(); }
    qint64 lengthFrames() const override { return inner_->lengthFrames(); }
    bool seek(qint64 frame) override { return inner_->seek(frame); }
    int read(float* interleaved, int frames) override {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextStall_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++stalls_;
            nextStall_ = now + std::chrono::milliseconds(gap_(random_));
        }
        return inner_->read(interleaved, frames);
    }

private:
    std::unique_ptr<Decoder> inner_;
    std::atomic<int>& stalls_;
    std::mt19937 random_{17};
    std::uniform_int_distribution<int> gap_{150, 600};
    std::chrono::steady_clock::time_point nextStall_ = std::chrono::steady_clock::now();
};

void PlayUnderStress(benchmark::State& state, OutputChoice device, bool changes) {
    QTemporaryDir dir;
    if (device == OutputChoice::Default) {
        // The ALSA default device of a private home: the "file" plugin over "null".
        QFile config(dir.filePath(QStringLiteral(".asoundrc")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("pcm.!default {\n type file\n slave.pcm \"null\"\n"
                                    " file \"%1\"\n format \"raw\"\n}\n")
                         .arg(dir.filePath(QStringLiteral("played.raw")))
                         .toUtf8());
        config.close();
        qputenv("HOME", dir.path().toUtf8());
        qunsetenv("CANTEREL_AUDIO_DEVICE");
    }
    const QString path = WriteTone(dir, 15);
    for (auto _ : state) {
        if (!OpenOutput(device) ||
            GetOutputReport().soundCard != (device == OutputChoice::Default)) {
            state.SkipWithError("the device did not open");
            return;
        }
        std::atomic<int> stalls{0};
        const Handle input = CreateSourceStream(
            std::make_unique<StallingSource>(OpenDecoder(path), stalls), StreamDecode);
        const Handle stream = CreateTempoStream(input, SampleFloat | TempoFreeSource);
        SetTempo(stream, 110);
        PlayChannel(stream);
        std::atomic<bool> done{false};
        int moves = 0;
        std::thread gui([&] {
            auto nextMove = std::chrono::steady_clock::now();
            while (!done) {
                benchmark::DoNotOptimize(ChannelPosition(stream));
                benchmark::DoNotOptimize(ChannelPlaying(stream));
                if (changes && std::chrono::steady_clock::now() >= nextMove) {
                    SetPitch(stream, ++moves % 2 ? 2 : 0);
                    nextMove += std::chrono::milliseconds(250);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(10));
        done = true;
        gui.join();
        state.counters["underruns"] = double(GetOutputReport().underruns);
        state.counters["stalls"] = stalls.load();
        state.counters["changes"] = moves;
        state.counters["latency_ms"] = GetOutputReport().latency * 1000;
        CloseOutput();
    }
}

void BM_NullDevice(benchmark::State& state) {
    PlayUnderStress(state, OutputChoice::Null, false);
}
void BM_AlsaFileDevice(benchmark::State& state) {
    PlayUnderStress(state, OutputChoice::Default, false);
}
void BM_NullDeviceChanges(benchmark::State& state) {
    PlayUnderStress(state, OutputChoice::Null, true);
}
void BM_AlsaFileDeviceChanges(benchmark::State& state) {
    PlayUnderStress(state, OutputChoice::Default, true);
}
BENCHMARK(BM_NullDevice)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_NullDeviceChanges)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AlsaFileDevice)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AlsaFileDeviceChanges)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
