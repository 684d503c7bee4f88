#include "platform/audio/PhaseVocoder.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

using Engine = RubberBand::RubberBandStretcher;

constexpr int BlockFrames = 1024;

// Real time, on the caller's thread only. The finer engine with its short window: the most
// faithful of the engine's settings on a melody over chords, and the cheapest of its finer ones.
constexpr Engine::Options Options = Engine::OptionProcessRealTime | Engine::OptionEngineFiner |
                                    Engine::OptionWindowShort | Engine::OptionThreadingNever;

} // namespace

PhaseVocoder::PhaseVocoder(int rate, int channels)
    : rate_(rate), channels_(channels),
      planar_(static_cast<size_t>(channels), std::vector<float>(BlockFrames)),
      pointers_(static_cast<size_t>(channels)) {
    for (int c = 0; c < channels; ++c) pointers_[c] = planar_[c].data();
}

PhaseVocoder::~PhaseVocoder() = default;

// Made when the song first leaves its own tempo and key: a song played as it is never pays for
// the engine, and opening one stays quick.
Engine& PhaseVocoder::engine() {
    if (!engine_) {
        engine_ = std::make_unique<Engine>(static_cast<size_t>(rate_),
                                           static_cast<size_t>(channels_), Options);
        engine_->setMaxProcessSize(BlockFrames);
        engine_->setTimeRatio(1.0 / tempo_);
        engine_->setPitchScale(pitchScale_);
        prime();
    }
    return *engine_;
}

void PhaseVocoder::setTempo(double ratio) {
    tempo_ = ratio;
    if (engine_) engine_->setTimeRatio(1.0 / ratio);
}

void PhaseVocoder::setPitchSemiTones(double semitones) {
    pitchScale_ = std::pow(2.0, semitones / 12.0);
    if (engine_) engine_->setPitchScale(pitchScale_);
}

void PhaseVocoder::process(int frames, bool last) {
    engine().process(pointers_.data(), static_cast<size_t>(frames), last);
}

void PhaseVocoder::putSilence(int frames) {
    for (auto& channel : planar_) std::fill(channel.begin(), channel.end(), 0.0f);
    for (; frames > 0; frames -= BlockFrames) process(std::min(frames, BlockFrames), false);
}

// The engine answers late by its window: feeding it the silence it asks for and dropping the
// delay it reports lines its first output frame up with the first input frame.
void PhaseVocoder::prime() {
    putSilence(static_cast<int>(engine_->getPreferredStartPad()));
    toDrop_ = static_cast<int>(engine_->getStartDelay());
}

void PhaseVocoder::clear() {
    if (!engine_) return;
    engine_->reset();
    prime();
}

void PhaseVocoder::putSamples(const float* interleaved, int frames) {
    engine(); // made and primed before the block goes in
    while (frames > 0) {
        const int n = std::min(frames, BlockFrames);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c) planar_[c][i] = interleaved[i * channels_ + c];
        process(n, false);
        interleaved += static_cast<std::ptrdiff_t>(n) * channels_;
        frames -= n;
    }
}

// The last input frames are still inside the window when the input ends: silence behind them
// brings them out. What comes after them is the caller's to cut at the source's length.
void PhaseVocoder::flush() {
    putSilence(2 * static_cast<int>(engine().getPreferredStartPad() + engine_->getStartDelay()));
    process(0, true);
}

int PhaseVocoder::numSamples() {
    if (!engine_) return 0;
    while (toDrop_ > 0) {
        const int ready = std::max(0, engine_->available());
        if (ready == 0) return 0;
        toDrop_ -= static_cast<int>(engine_->retrieve(
            pointers_.data(), static_cast<size_t>(std::min({ready, toDrop_, BlockFrames}))));
    }
    return std::max(0, engine_->available());
}

int PhaseVocoder::receiveSamples(float* interleaved, int frames) {
    int done = 0;
    while (done < frames) {
        const int ready = std::min({numSamples(), frames - done, BlockFrames});
        if (ready == 0) break;
        const auto got = static_cast<int>(
            engine_->retrieve(pointers_.data(), static_cast<size_t>(ready)));
        for (int i = 0; i < got; ++i)
            for (int c = 0; c < channels_; ++c)
                interleaved[static_cast<std::ptrdiff_t>(done + i) * channels_ + c] = planar_[c][i];
        done += got;
    }
    return done;
}

} // namespace canterel::platform::audio
