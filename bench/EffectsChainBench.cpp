// The song's whole processing chain on stereo 44.1 kHz: tempo stream over a decoding stream,
// both equaliser bands, the four voice effects switched on and the vocal remover; and the song
// mixed with its recorded voice through the engine. Each
// benchmark reports "realtime_%": the share of one core that keeps up with playback.
#include "engine/CentreCancel.h"
#include "engine/VoiceEffectParameters.h"
#include "settings/VoiceEffectSlots.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/effects/Effect.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <vector>

using namespace canterel;
using namespace canterel::platform::audio;

namespace {

constexpr int Rate = 44100;
constexpr int BlockFrames = 1024;
constexpr int VoiceLevel = 60;

// Share of real time: elapsed seconds per second of audio, in percent.
benchmark::Counter RealtimeShare(int framesPerIteration) {
    return benchmark::Counter(framesPerIteration / double(Rate) / 100,
                              benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
}

// 20 s of a chord over noise, louder on the left, as a 16-bit WAV song.
QString WriteSong(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    SF_INFO format{};
    format.samplerate = Rate;
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &format);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> frames(static_cast<size_t>(Rate) * 2 * 20);
    for (size_t i = 0; i < frames.size() / 2; ++i) {
        const double t = double(i) / Rate;
        const auto chord = static_cast<float>(0.2 * (std::sin(2 * std::numbers::pi * 220 * t) +
                                                     std::sin(2 * std::numbers::pi * 277 * t)));
        frames[2 * i] = chord + noise(random);
        frames[2 * i + 1] = 0.7f * chord + noise(random);
    }
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(file);
    return path;
}

// The voice slots switched on at one level each, as the voice playback sets them.
void AddVoiceEffects(Handle stream) {
    for (int slot = 1; slot <= 4; ++slot) {
        const Handle effect = AddEffect(stream, *VoiceEffectType(slot), 1);
        EffectParameters record;
        GetEffectParameters(effect, record);
        SetEffectParameters(effect,
                            ActiveVoiceEffect(slot, VoiceEffectValue(slot, VoiceLevel), record));
    }
}

void AddSongChain(Handle stream) {
    for (const auto& band : {ParamEqParameters{125, 18, 6}, ParamEqParameters{10000, 18, -6}})
        SetEffectParameters(AddEffect(stream, EffectType::ParamEq, 0), band);
    AddDsp(stream, &CutVocal, nullptr, 0);
    VocalCut = true;
}

// Pulls the song through the tempo stream at `state.range(0)` percent tempo; with
// `state.range(1)` set, through the whole effect chain as well.
void FullChain(benchmark::State& state) {
    QTemporaryDir dir;
    const QString song = WriteSong(dir);
    const Handle source = CreateFileStream(song, StreamDecode | SampleFloat);
    const Handle stream = CreateTempoStream(source, StreamDecode | SampleFloat | TempoFreeSource);
    if (!stream) {
        state.SkipWithError("no tempo stream");
        return;
    }
    SetTempo(stream, double(state.range(0)));
    if (state.range(1) != 0) {
        AddSongChain(stream);
        AddVoiceEffects(stream);
    }
    std::vector<float> block(2 * BlockFrames);
    for (auto _ : state) {
        if (ReadChannelData(stream, block.data(), BlockFrames) < BlockFrames)
            SeekChannel(stream, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime_%"] = RealtimeShare(BlockFrames);
    FreeStream(stream);
    VocalCut = false;
}
BENCHMARK(FullChain)->ArgsProduct({{100, 110}, {0, 1}})->ArgNames({"tempo", "effects"});

// The song with its chain and the recorded voice with its four effects, mixed by the engine
// as they play (the voice a stereo 44.1 kHz take, the heaviest a recording makes); with
// `state.range(0)` 0 the song alone.
void SongAndVoiceMix(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteSong(dir);
    if (!OpenOutput(OutputChoice::Manual)) {
        state.SkipWithError("no output");
        return;
    }
    const auto open = [&path] {
        const Handle source = CreateFileStream(path, StreamDecode | SampleFloat);
        return CreateTempoStream(source, SampleFloat | TempoFreeSource);
    };
    const Handle song = open();
    AddSongChain(song);
    PlayChannel(song);
    Handle voice = 0;
    if (state.range(0) != 0) {
        voice = open();
        AddVoiceEffects(voice);
        PlayChannel(voice);
    }
    std::vector<float> block(2 * BlockFrames);
    for (auto _ : state) {
        AdvanceOutput(BlockFrames, block.data());
        if (!ChannelPlaying(song)) {
            for (const Handle channel : {song, voice}) {
                SeekChannel(channel, 0);
                PlayChannel(channel);
            }
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime_%"] = RealtimeShare(BlockFrames);
    CloseOutput();
    VocalCut = false;
}
BENCHMARK(SongAndVoiceMix)->Arg(0)->Arg(1)->ArgName("voice");

// The effects and the vocal remover alone, on generated blocks.
void EffectsOnly(benchmark::State& state) {
    std::vector<std::unique_ptr<Effect>> chain;
    auto add = [&](EffectType type, const EffectParameters& record) {
        chain.push_back(CreateEffect(type, Rate, 2));
        chain.back()->setParameters(record);
    };
    for (int slot = 1; slot <= 4; ++slot) {
        const auto type = *VoiceEffectType(slot);
        const auto record = CreateEffect(type, Rate, 2)->parameters();
        add(type, ActiveVoiceEffect(slot, VoiceEffectValue(slot, VoiceLevel), record));
    }
    add(EffectType::ParamEq, ParamEqParameters{125, 18, 6});
    add(EffectType::ParamEq, ParamEqParameters{10000, 18, -6});
    VocalCut = true;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    std::vector<float> input(2 * BlockFrames);
    for (float& v : input)
        v = noise(random);
    std::vector<float> block(input.size());
    for (auto _ : state) {
        block = input;
        for (auto& effect : chain)
            effect->process(block.data(), BlockFrames);
        CutVocal(0, 0, block.data(), static_cast<quint32>(block.size() * sizeof(float)), nullptr);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime_%"] = RealtimeShare(BlockFrames);
    VocalCut = false;
}
BENCHMARK(EffectsOnly);

// One voice effect (slot 1..4) or one equaliser band (0) on generated blocks.
void SingleEffect(benchmark::State& state) {
    const int slot = static_cast<int>(state.range(0));
    const EffectType type = slot == 0 ? EffectType::ParamEq : *VoiceEffectType(slot);
    auto effect = CreateEffect(type, Rate, 2);
    effect->setParameters(slot == 0 ? EffectParameters(ParamEqParameters{125, 18, 6})
                                    : ActiveVoiceEffect(slot, VoiceEffectValue(slot, VoiceLevel),
                                                        effect->parameters()));
    std::vector<float> block(2 * BlockFrames, 0.1f);
    for (auto _ : state) {
        effect->process(block.data(), BlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime_%"] = RealtimeShare(BlockFrames);
}
BENCHMARK(SingleEffect)->DenseRange(0, 4)->ArgName("slot");

} // namespace

BENCHMARK_MAIN();
