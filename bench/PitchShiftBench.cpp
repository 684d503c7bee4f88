// The key change, side by side: for each shifter, how faithful it is (log-spectral distance of a
// shifted melody over chords from the same melody synthesized at the new key, for +2, -2, +5 and
// -5 semitones, and the clicks of a 24-click track that come through) and what it costs ("core"
// is the share of one core it takes to shift stereo 44.1 kHz audio as it plays).
#include "platform/audio/PitchFidelity.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/GeneratedAudio.h"
#include "platform/audio/PhaseVocoder.h"
#include "platform/audio/Stretcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>
#include <rubberband/RubberBandStretcher.h>
#include <samplerate.h>
#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using canterel::test::StereoShifter;

constexpr int Rate = 44100;
constexpr int Block = 1024;

struct SoundTouchSettings {
    int sequenceMs = 0; // 0: the library's own choice, by tempo
    int seekMs = 0;
    int overlapMs = 8;
    int filterLength = 64;
};

// Runs stereo sound through SoundTouch with the given settings; `set` chooses key or tempo.
std::vector<float> ThroughSoundTouch(const std::vector<float>& in, SoundTouchSettings s,
                                     const std::function<void(soundtouch::SoundTouch&)>& set) {
    soundtouch::SoundTouch st;
    st.setSampleRate(Rate);
    st.setChannels(2);
    st.setSetting(SETTING_SEQUENCE_MS, s.sequenceMs);
    st.setSetting(SETTING_SEEKWINDOW_MS, s.seekMs);
    st.setSetting(SETTING_OVERLAP_MS, s.overlapMs);
    st.setSetting(SETTING_AA_FILTER_LENGTH, s.filterLength);
    set(st);
    std::vector<float> out;
    out.reserve(in.size() + 8 * Rate);
    std::vector<float> block(2 * Block);
    auto drain = [&] {
        while (const uint got = st.receiveSamples(block.data(), Block))
            out.insert(out.end(), block.begin(), block.begin() + 2 * got);
    };
    for (size_t at = 0; at < in.size(); at += 2 * Block) {
        const size_t n = std::min<size_t>(2 * Block, in.size() - at) / 2;
        st.putSamples(in.data() + at, static_cast<uint>(n));
        drain();
    }
    st.flush();
    drain();
    return out;
}

// Stereo sound made `ratio` times shorter by a band-limited resampler: its key rises as much.
std::vector<float> Shortened(std::vector<float>& longer, double ratio, int converter) {
    std::vector<float> out(static_cast<size_t>(static_cast<double>(longer.size()) / ratio) + 64);
    SRC_DATA data{};
    data.data_in = longer.data();
    data.input_frames = static_cast<long>(longer.size() / 2);
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size() / 2);
    data.src_ratio = 1 / ratio;
    data.end_of_input = 1;
    src_simple(&data, converter, 2);
    out.resize(2 * static_cast<size_t>(data.output_frames_gen));
    return out;
}

StereoShifter SoundTouchShifter(double semitones, SoundTouchSettings s) {
    return [semitones, s](const std::vector<float>& in) {
        return ThroughSoundTouch(in, s, [&](soundtouch::SoundTouch& st) {
            st.setPitchSemiTones(semitones);
        });
    };
}

// Resample+stretch: the stretcher changes the length at the original key (tempo only), then a
// band-limited resampler brings it back to the length, moving the key.
StereoShifter ResampleStretchShifter(double semitones, SoundTouchSettings s, int converter) {
    return [semitones, s, converter](const std::vector<float>& in) {
        const double ratio = std::pow(2.0, semitones / 12.0);
        std::vector<float> longer =
            ThroughSoundTouch(in, s, [&](soundtouch::SoundTouch& st) { st.setTempo(1 / ratio); });
        return Shortened(longer, ratio, converter);
    };
}

// Stereo sound through Rubber Band in real-time mode, as it would play.
std::vector<float> ThroughRubberBand(const std::vector<float>& in, int options, double timeRatio,
                                     double pitchScale) {
    using RB = RubberBand::RubberBandStretcher;
    RB rb(Rate, 2, RB::OptionProcessRealTime | options);
    rb.setTimeRatio(timeRatio);
    rb.setPitchScale(pitchScale);
    rb.setMaxProcessSize(Block);
    std::vector<float> left(Block), right(Block);
    float* channels[2] = {left.data(), right.data()};
    std::vector<float> out;
    out.reserve(static_cast<size_t>(static_cast<double>(in.size()) * timeRatio) + 8 * Rate);
    auto drain = [&] {
        while (rb.available() > 0) {
            const auto got = rb.retrieve(channels, std::min<size_t>(Block, rb.available()));
            for (size_t i = 0; i < got; ++i) {
                out.push_back(left[i]);
                out.push_back(right[i]);
            }
        }
    };
    const size_t frames = in.size() / 2;
    for (size_t at = 0; at < frames; at += Block) {
        const size_t n = std::min<size_t>(Block, frames - at);
        for (size_t i = 0; i < n; ++i) {
            left[i] = in[2 * (at + i)];
            right[i] = in[2 * (at + i) + 1];
        }
        rb.process(channels, n, at + n == frames);
        drain();
    }
    return out;
}

StereoShifter RubberBandShifter(double semitones, int options) {
    return [semitones, options](const std::vector<float>& in) {
        return ThroughRubberBand(in, options, 1, std::pow(2.0, semitones / 12.0));
    };
}

// Resample+stretch on Rubber Band: its engine changes the length only, libsamplerate the key.
StereoShifter RubberBandResampleShifter(double semitones, int options, int converter) {
    return [semitones, options, converter](const std::vector<float>& in) {
        const double ratio = std::pow(2.0, semitones / 12.0);
        std::vector<float> longer = ThroughRubberBand(in, options, ratio, 1);
        return Shortened(longer, ratio, converter);
    };
}

// The program's own stretcher, as the song's tempo stream uses it (or its whole-band phase
// vocoder alone, which did the key change before).
template <typename Shifter>
StereoShifter ProgramShifter(double semitones) {
    return [semitones](const std::vector<float>& in) {
        Shifter stretcher(Rate, 2);
        stretcher.setPitchSemiTones(semitones);
        stretcher.clear();
        std::vector<float> out(in.size());
        const int frames = static_cast<int>(in.size() / 2);
        int done = 0;
        for (int at = 0; at < frames && done < frames; at += Block) {
            stretcher.putSamples(in.data() + 2 * at, std::min(Block, frames - at));
            if (at + Block >= frames) stretcher.flush();
            done += stretcher.receiveSamples(out.data() + 2 * done, frames - done);
        }
        out.resize(2 * static_cast<size_t>(done));
        return out;
    };
}

struct Candidate {
    std::string name;
    std::function<StereoShifter(double)> make;
};

std::vector<Candidate> Candidates() {
    using RB = RubberBand::RubberBandStretcher;
    std::vector<Candidate> list;
    auto soundTouch = [&](const std::string& name, SoundTouchSettings s) {
        list.push_back({name, [s](double st) { return SoundTouchShifter(st, s); }});
    };
    auto rubberBand = [&](const std::string& name, int options) {
        list.push_back({name, [options](double st) { return RubberBandShifter(st, options); }});
    };
    soundTouch("soundtouch_default", {});
    soundTouch("soundtouch_seq40_seek15_ov8_aa128", {40, 15, 8, 128});
    soundTouch("soundtouch_seq20_seek10_ov5_aa128", {20, 10, 5, 128});
    soundTouch("soundtouch_seq60_seek25_ov12_aa128", {60, 25, 12, 128});
    for (const auto& [name, s] : {std::pair{"default", SoundTouchSettings{}},
                                  std::pair{"seq40_seek15_ov8", SoundTouchSettings{40, 15, 8, 64}}}) {
        list.push_back({std::string("resample_stretch_fastest_") + name, [s = s](double st) {
                            return ResampleStretchShifter(st, s, SRC_SINC_FASTEST);
                        }});
        list.push_back({std::string("resample_stretch_medium_") + name, [s = s](double st) {
                            return ResampleStretchShifter(st, s, SRC_SINC_MEDIUM_QUALITY);
                        }});
    }
    rubberBand("rubberband_r2", RB::OptionEngineFaster);
    rubberBand("rubberband_r2_hq", RB::OptionEngineFaster | RB::OptionPitchHighQuality);
    rubberBand("rubberband_r2_consistent", RB::OptionEngineFaster | RB::OptionPitchHighConsistency);
    rubberBand("rubberband_r2_together",
               RB::OptionEngineFaster | RB::OptionChannelsTogether | RB::OptionPitchHighConsistency);
    rubberBand("rubberband_r2_short", RB::OptionEngineFaster | RB::OptionWindowShort);
    rubberBand("rubberband_r3", RB::OptionEngineFiner);
    rubberBand("rubberband_r3_short", RB::OptionEngineFiner | RB::OptionWindowShort);
    rubberBand("rubberband_r3_short_consistent",
               RB::OptionEngineFiner | RB::OptionWindowShort | RB::OptionPitchHighConsistency);
    rubberBand("rubberband_r3_short_hq",
               RB::OptionEngineFiner | RB::OptionWindowShort | RB::OptionPitchHighQuality);
    rubberBand("rubberband_r3_short_together",
               RB::OptionEngineFiner | RB::OptionWindowShort | RB::OptionChannelsTogether);
    for (const auto& [name, converter] :
         {std::pair{"fastest", SRC_SINC_FASTEST}, std::pair{"linear", SRC_LINEAR}})
        list.push_back({std::string("rubberband_r3_short_tempo_then_resample_") + name,
                        [converter = converter](double st) {
                            return RubberBandResampleShifter(
                                st, RB::OptionEngineFiner | RB::OptionWindowShort, converter);
                        }});
    list.push_back({"program_whole_band_vocoder",
                    ProgramShifter<canterel::platform::audio::PhaseVocoder>});
    list.push_back({"program_stretcher", ProgramShifter<canterel::platform::audio::Stretcher>});
    return list;
}

void Shift(benchmark::State& state, const Candidate& candidate) {
    const std::vector<float> mono = canterel::test::MelodyOverChords(Rate, 24, 0);
    std::vector<float> stereo(2 * mono.size());
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    const StereoShifter shifter = candidate.make(5);
    for (auto _ : state) benchmark::DoNotOptimize(shifter(stereo).data());
    const double seconds = static_cast<double>(mono.size()) / Rate;
    state.counters["core%"] = benchmark::Counter(
        seconds / 100 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    double sum = 0;
    int fewest = canterel::test::ClickCount;
    for (const double semitones : {2.0, -2.0, 5.0, -5.0}) {
        const auto f = canterel::test::MeasureShift(Rate, 16, semitones, candidate.make);
        char name[32];
        std::snprintf(name, sizeof name, "lsd%+g", semitones);
        state.counters[name] = f.distanceDb;
        std::snprintf(name, sizeof name, "clicks%+g", semitones);
        state.counters[name] = f.clicksKept;
        sum += f.distanceDb;
        fewest = std::min(fewest, f.clicksKept);
    }
    state.counters["lsd_mean"] = sum / 4;
}

// What the song's key or tempo change costs as it plays, the stretcher alone, at each setting:
// the stereo 24-note melody through the program's stretcher in the tempo stream's blocks.
template <typename Shifter>
void SettingCost(benchmark::State& state) {
    const double semitones = static_cast<double>(state.range(0));
    const double tempo = static_cast<double>(state.range(1)) / 100;
    const std::vector<float> mono = canterel::test::MelodyOverChords(Rate, 24, 0);
    std::vector<float> stereo(2 * mono.size());
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    const int frames = static_cast<int>(mono.size());
    std::vector<float> out(2 * static_cast<size_t>(frames / tempo) + 2 * 65536);
    for (auto _ : state) {
        Shifter stretcher(Rate, 2);
        stretcher.setTempo(tempo);
        stretcher.setPitchSemiTones(semitones);
        stretcher.clear();
        int done = 0;
        const int room = static_cast<int>(out.size() / 2);
        for (int at = 0; at < frames; at += Block) {
            stretcher.putSamples(stereo.data() + 2 * at, std::min(Block, frames - at));
            done += stretcher.receiveSamples(out.data() + 2 * done, room - done);
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double seconds = static_cast<double>(frames) / Rate;
    state.counters["core%"] = benchmark::Counter(
        seconds / 100 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Settings(benchmark::internal::Benchmark* b) {
    b->ArgNames({"semitones", "tempo%"});
    for (const int semitones : {-12, -5, -2, 2, 5, 12}) b->Args({semitones, 100});
    b->Args({0, 90})->Args({0, 110})->Args({2, 110});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK_TEMPLATE(SettingCost, canterel::platform::audio::Stretcher)->Apply(Settings);
BENCHMARK_TEMPLATE(SettingCost, canterel::platform::audio::PhaseVocoder)->Apply(Settings);

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().split(' ').value(0).toDouble();
}

// A song as the program plays it: a WAV file through a tempo stream on the null device, whose
// worker makes the mix ahead in real time. Each iteration plays it a while at key 0 and a while
// at the bench's key: "key_core%" is what the key adds to the process's CPU time per second of
// song (decoding, mixing and the device are in both and cancel out). Each key change is timed
// on the calling thread, the window's thread in the program: "call_ms" the median,
// "call_max_ms" the slowest; "first_call_ms" the first of the process, which makes the shifter;
// "call_cpu_ms" and "first_call_cpu_ms" the same calls' CPU time on that thread (the wall time
// also counts the thread waiting for a core on a busy machine).
void SongKeyChange(benchmark::State& state) {
    const double semitones = static_cast<double>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    const std::vector<float> mono = canterel::test::MelodyOverChords(Rate, 150, 0);
    if (!canterel::test::WriteFloatWav(path, Rate, 2, static_cast<int>(mono.size()),
                                       [&](int i, int c) { return mono[size_t(i)] * (c ? 0.8f : 1.0f); })) {
        state.SkipWithError("cannot write the song");
        return;
    }
    using namespace canterel::platform::audio;
    using Clock = std::chrono::steady_clock;
    if (!OpenOutput(OutputChoice::Null)) {
        state.SkipWithError("no output");
        return;
    }
    const Handle stream = CreateTempoStream(CreateFileStream(path, StreamDecode | SampleFloat),
                                            SampleFloat | TempoFreeSource);
    PlayChannel(stream);
    constexpr auto Span = std::chrono::seconds(3);
    std::vector<double> calls, callsCpu;
    double first = -1, firstCpu = -1, plain = 0, keyed = 0, seconds = 0;
    auto timedSetPitch = [&](double key) {
        const double cpuBefore = ThreadCpuSeconds();
        const auto called = Clock::now();
        SetPitch(stream, key);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - called).count();
        const double cpuMs = (ThreadCpuSeconds() - cpuBefore) * 1000;
        if (first < 0) {
            first = ms;
            firstCpu = cpuMs;
        } else {
            calls.push_back(ms);
            callsCpu.push_back(cpuMs);
        }
    };
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        double before = CpuSeconds();
        std::this_thread::sleep_for(Span);
        plain += CpuSeconds() - before;
        timedSetPitch(semitones);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        before = CpuSeconds();
        std::this_thread::sleep_for(Span);
        keyed += CpuSeconds() - before;
        seconds += std::chrono::duration<double>(Span).count();
        timedSetPitch(0);
    }
    CloseOutput();
    state.counters["key_core%"] = (keyed - plain) / seconds * 100;
    state.counters["plain_core%"] = plain / seconds * 100;
    std::sort(calls.begin(), calls.end());
    std::sort(callsCpu.begin(), callsCpu.end());
    state.counters["first_call_ms"] = first;
    state.counters["first_call_cpu_ms"] = firstCpu;
    if (!calls.empty()) {
        state.counters["call_ms"] = calls[calls.size() / 2];
        state.counters["call_max_ms"] = calls.back();
        state.counters["call_cpu_ms"] = callsCpu[callsCpu.size() / 2];
    }
    state.counters["load_avg"] = LoadAverage();
}
BENCHMARK(SongKeyChange)->ArgName("semitones")->Arg(5)->Arg(-5)->Iterations(6)->Unit(benchmark::kSecond);

const bool Registered = [] {
    for (const Candidate& c : Candidates())
        benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& s) { Shift(s, c); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
