// How soon a change reaches the sound: a tempo change, a key change, pause, play and seek on a
// song playing through a tempo stream, as the program plays one. A tap on the device's side (a
// render source, which sees each block of the mix as the device takes it) keeps everything that
// came out; the change is heard at the first frame that differs from what played before it (the
// song's own samples at neutral tempo and key, silence for play).
//  - Manual device: the mix is made and taken frame by frame on this thread, so the figure is
//    the audio between the call and the changed sound (ms), free of the machine's load.
//  - Null device: the device and the mix-ahead worker run on their threads in real time, so the
//    figure is the wall time from the call to the block that carries the changed sound, with
//    whatever load the machine has (reported as load_avg).
// The song is a rising sine (every place in it differs from every other), 44.1 kHz stereo float.
#include "platform/audio/AudioEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <sndfile.h>
#include <thread>
#include <vector>

using namespace canterel::platform::audio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rate = OutputRate;
constexpr int SongSeconds = 20;

enum class Change { Tempo, Key, Pause, Play, Seek };

// Left channel of the song, frame by frame (the right one is the same).
std::vector<float> Song() {
    std::vector<float> song(static_cast<size_t>(SongSeconds) * Rate);
    for (size_t i = 0; i < song.size(); ++i) {
        const double t = double(i) / Rate;
        song[i] = float(0.5 * std::sin(2 * std::numbers::pi * (300 * t + 7.5 * t * t)));
    }
    return song;
}

bool WriteSong(const QString& path, const std::vector<float>& song) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> frames(2 * song.size());
    for (size_t i = 0; i < song.size(); ++i)
        frames[2 * i] = frames[2 * i + 1] = song[i];
    const bool written = sf_writef_float(file, frames.data(), sf_count_t(song.size())) ==
                         sf_count_t(song.size());
    sf_close(file);
    return written;
}

// Keeps the left channel of every block the device takes, with the time it took it.
class Tap final : public RenderSource {
public:
    explicit Tap(size_t frames) : left_(frames) { blocks_.reserve(frames / 64 + 16); }
    void render(float* stereo, int frames) override {
        std::lock_guard guard(lock_);
        const size_t at = count_;
        for (int i = 0; i < frames && at + size_t(i) < left_.size(); ++i)
            left_[at + size_t(i)] = stereo[2 * i];
        count_ = std::min(left_.size(), at + size_t(frames));
        if (blocks_.size() < blocks_.capacity()) blocks_.push_back({at, Clock::now()});
    }
    size_t count() {
        std::lock_guard guard(lock_);
        return count_;
    }
    const std::vector<float>& left() const { return left_; }
    // When the device took the block that holds frame `frame`.
    Clock::time_point takenAt(size_t frame) {
        std::lock_guard guard(lock_);
        auto block = std::upper_bound(blocks_.begin(), blocks_.end(), frame,
                                      [](size_t f, const auto& b) { return f < b.first; });
        return std::prev(block)->second;
    }

private:
    std::mutex lock_;
    std::vector<float> left_;
    size_t count_ = 0;
    std::vector<std::pair<size_t, Clock::time_point>> blocks_;
};

// The song frame that output frame `at` played: its 64 frames from there match the song's.
long long SongFrameAt(const std::vector<float>& out, size_t at, const std::vector<float>& song) {
    for (size_t s = 0; s + 64 < song.size(); ++s) {
        if (song[s] == out[at] && std::equal(out.begin() + long(at), out.begin() + long(at) + 64,
                                             song.begin() + long(s)))
            return long(s);
    }
    return -1;
}

// The first output frame from `from` on that is not what played before the change.
long long FirstChanged(const std::vector<float>& out, size_t from, size_t end,
                       const std::vector<float>& song, long long songFrame) {
    for (size_t n = from; n < end; ++n) {
        const float before =
            songFrame < 0 ? 0.0f : song[size_t(songFrame) + (n - from)];
        if (std::abs(out[n] - before) > 1e-3f) return long(n);
    }
    return -1;
}

void Apply(Change change, Handle stream) {
    switch (change) {
    case Change::Tempo: SetTempo(stream, 110); break;
    case Change::Key: SetPitch(stream, 5); break;
    case Change::Pause: StopChannel(stream); break;
    case Change::Play: PlayChannel(stream); break;
    case Change::Seek: SeekChannel(stream, SecondsToBytes(stream, 12)); break;
    }
}

double LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().split(' ').value(0).toDouble();
}

void Heard(benchmark::State& state, Change change, OutputChoice device) {
    QTemporaryDir dir;
    const std::vector<float> song = Song();
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    if (!WriteSong(path, song)) {
        state.SkipWithError("cannot write the song");
        return;
    }
    const bool manual = device == OutputChoice::Manual;
    std::vector<double> heard;
    std::vector<double> work;
    int unmeasured = 0;
    for (auto _ : state) {
        if (!OpenOutput(device)) {
            state.SkipWithError("the device did not open");
            return;
        }
        auto tap = std::make_shared<Tap>(size_t(4) * Rate);
        const Handle tapHandle = AddRenderSource(tap);
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle stream = CreateTempoStream(source, SampleFloat | TempoFreeSource);
        PlayChannel(stream);
        // A second of the song, then (for play) a stop and a quarter second of silence.
        auto play = [&](int frames) {
            if (manual) {
                for (int done = 0; done < frames; done += 64)
                    AdvanceOutput(64);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(qint64(frames) * 1000000 / Rate));
            }
        };
        play(Rate);
        if (change == Change::Play) {
            StopChannel(stream);
            play(Rate / 4);
        }
        const size_t before = tap->count();
        const long long songFrame =
            change == Change::Play ? -1 : SongFrameAt(tap->left(), before - 64, song) + 64;
        const auto called = Clock::now();
        Apply(change, stream);
        if (manual) AdvanceOutput(64);
        work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - called).count());
        play(Rate / 2);
        const size_t end = tap->count();
        RemoveRenderSource(tapHandle);
        CloseOutput();
        const long long changed = FirstChanged(tap->left(), before, end, song, songFrame);
        // A block that ran dry on a busy machine hides what played before the change.
        if ((change != Change::Play && songFrame < 64) || changed < 0) {
            ++unmeasured;
            continue;
        }
        if (manual) {
            heard.push_back(double(changed - long(before)) * 1000 / Rate);
        } else {
            const auto at = tap->takenAt(size_t(changed));
            heard.push_back(std::chrono::duration<double, std::milli>(at - called).count());
        }
    }
    state.counters["unmeasured"] = unmeasured;
    if (heard.empty()) {
        state.SkipWithError("the change was never heard");
        return;
    }
    std::sort(heard.begin(), heard.end());
    state.counters["heard_median_ms"] = heard[heard.size() / 2];
    double sum = 0;
    for (double h : heard) sum += h;
    state.counters["heard_ms"] = sum / double(heard.size());
    state.counters["heard_max_ms"] = heard.back();
    double workSum = 0;
    for (double w : work) workSum += w;
    if (manual) state.counters["work_ms"] = workSum / double(work.size());
    state.counters["load_avg"] = LoadAverage();
}

#define CHANGE_HEARD(name, change)                                                            \
    void BM_Manual##name(benchmark::State& state) {                                           \
        Heard(state, Change::change, OutputChoice::Manual);                                    \
    }                                                                                          \
    BENCHMARK(BM_Manual##name)->Iterations(10)->Unit(benchmark::kMillisecond);                \
    void BM_Null##name(benchmark::State& state) {                                             \
        Heard(state, Change::change, OutputChoice::Null);                                      \
    }                                                                                          \
    BENCHMARK(BM_Null##name)->Iterations(10)->Unit(benchmark::kMillisecond);

CHANGE_HEARD(Tempo, Tempo)
CHANGE_HEARD(Key, Key)
CHANGE_HEARD(Pause, Pause)
CHANGE_HEARD(Play, Play)
CHANGE_HEARD(Seek, Seek)

} // namespace

BENCHMARK_MAIN();
