#include "platform/audio/PhaseVocoder.h"

#include "platform/audio/RubberBandLibrary.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

constexpr int VocoderBlockFrames = 1024;

// Real time, on the caller's thread only. The finer engine with its short window: the most
// faithful of the engine's settings on a melody over chords, and the cheapest of its finer ones.
constexpr RubberBandOptions Options = RubberBandOptionProcessRealTime | RubberBandOptionEngineFiner |
                                      RubberBandOptionWindowShort | RubberBandOptionThreadingNever;

} // namespace

void PhaseVocoder::Delete::operator()(RubberBandState_* engine) const {
    library->rubberband_delete(engine);
}

PhaseVocoder::PhaseVocoder(int rate, int channels)
    : library_(*OpenRubberBand()), engine_(nullptr, Delete{&library_}), rate_(rate),
      channels_(channels),
      planar_(static_cast<size_t>(channels), std::vector<float>(VocoderBlockFrames)),
      pointers_(static_cast<size_t>(channels)) {
    for (int c = 0; c < channels; ++c) pointers_[c] = planar_[c].data();
}

PhaseVocoder::~PhaseVocoder() = default;

// Made when the song first leaves its own tempo and key: a song played as it is never pays for
// the engine, and opening one stays quick.
RubberBandState_* PhaseVocoder::engine() {
    if (!engine_) {
        engine_.reset(library_.rubberband_new(static_cast<unsigned>(rate_),
                                              static_cast<unsigned>(channels_), Options,
                                              1.0 / tempo_, pitchScale_));
        library_.rubberband_set_max_process_size(engine_.get(), VocoderBlockFrames);
        prime();
    }
    return engine_.get();
}

void PhaseVocoder::setTempo(double ratio) {
    tempo_ = ratio;
    if (engine_) library_.rubberband_set_time_ratio(engine_.get(), 1.0 / ratio);
}

void PhaseVocoder::setPitchSemiTones(double semitones) {
    pitchScale_ = std::pow(2.0, semitones / 12.0);
    if (engine_) library_.rubberband_set_pitch_scale(engine_.get(), pitchScale_);
}

void PhaseVocoder::process(int frames, bool last) {
    library_.rubberband_process(engine(), pointers_.data(), static_cast<unsigned>(frames),
                                last ? 1 : 0);
}

void PhaseVocoder::putSilence(int frames) {
    for (auto& channel : planar_) std::fill(channel.begin(), channel.end(), 0.0f);
    for (; frames > 0; frames -= VocoderBlockFrames) process(std::min(frames, VocoderBlockFrames), false);
}

// The engine answers late by its window: feeding it the silence it asks for and dropping the
// delay it reports lines its first output frame up with the first input frame.
void PhaseVocoder::prime() {
    putSilence(static_cast<int>(library_.rubberband_get_preferred_start_pad(engine_.get())));
    toDrop_ = static_cast<int>(library_.rubberband_get_start_delay(engine_.get()));
}

void PhaseVocoder::clear() {
    if (!engine_) return;
    library_.rubberband_reset(engine_.get());
    prime();
}

void PhaseVocoder::putSamples(const float* interleaved, int frames) {
    engine(); // made and primed before the block goes in
    while (frames > 0) {
        const int n = std::min(frames, VocoderBlockFrames);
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
    RubberBandState_* engine = this->engine();
    putSilence(2 * static_cast<int>(library_.rubberband_get_preferred_start_pad(engine) +
                                    library_.rubberband_get_start_delay(engine)));
    process(0, true);
}

int PhaseVocoder::numSamples() {
    if (!engine_) return 0;
    while (toDrop_ > 0) {
        const int ready = std::max(0, library_.rubberband_available(engine_.get()));
        if (ready == 0) return 0;
        toDrop_ -= static_cast<int>(library_.rubberband_retrieve(
            engine_.get(), pointers_.data(),
            static_cast<unsigned>(std::min({ready, toDrop_, VocoderBlockFrames}))));
    }
    return std::max(0, library_.rubberband_available(engine_.get()));
}

int PhaseVocoder::receiveSamples(float* interleaved, int frames) {
    int done = 0;
    while (done < frames) {
        const int ready = std::min({numSamples(), frames - done, VocoderBlockFrames});
        if (ready == 0) break;
        const auto got = static_cast<int>(library_.rubberband_retrieve(
            engine_.get(), pointers_.data(), static_cast<unsigned>(ready)));
        for (int i = 0; i < got; ++i)
            for (int c = 0; c < channels_; ++c)
                interleaved[static_cast<std::ptrdiff_t>(done + i) * channels_ + c] = planar_[c][i];
        done += got;
    }
    return done;
}

} // namespace canterel::platform::audio
