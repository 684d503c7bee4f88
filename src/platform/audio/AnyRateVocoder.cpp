/*
 * Runs sound through the phase vocoder at a rate it accepts, resampling on the way in and out when
 * the song's own rate is outside that range. Frames put in go through toEngine_ to the vocoder;
 * asking for a count or for output makes collect draw the vocoder's result through fromEngine_
 * into out_. At a rate the vocoder takes, calls go straight to it and out_ stays empty. flush
 * belongs after the last input, since it pushes silence behind it.
 */
#include "platform/audio/AnyRateVocoder.h"

#include <algorithm>

namespace canterel::platform::audio {

namespace {
constexpr int AnyRateBlockFrames = 1024;
} // namespace

// A 4000 Hz song gets an engine rate of 8000, with ratios 2 in and 0.5 out. engineRate_ has to
// stay declared before vocoder_, which is built from it.
AnyRateVocoder::AnyRateVocoder(int rate, int channels)
    : rate_(rate), engineRate_(std::clamp(rate, LowestRate, HighestRate)), channels_(channels),
      vocoder_(engineRate_, channels), toEngine_(channels), fromEngine_(channels),
      block_(static_cast<size_t>(AnyRateBlockFrames) * static_cast<size_t>(channels)) {
    toEngine_.setRatio(static_cast<double>(engineRate_) / rate_);
    fromEngine_.setRatio(static_cast<double>(rate_) / engineRate_);
}

void AnyRateVocoder::putSamples(const float* interleaved, int frames) {
    if (!bridged()) {
        vocoder_.putSamples(interleaved, frames);
        return;
    }
    toEngine_.push(interleaved, frames);
    feedVocoder();
}

void AnyRateVocoder::feedVocoder() {
    while (const int made = toEngine_.pull(block_.data(), AnyRateBlockFrames))
        vocoder_.putSamples(block_.data(), made);
}

// The resampler's window reaches past the last frames: silence behind them brings them out
// before the vocoder is flushed. The vocoder's own padding does the same for the way back.
void AnyRateVocoder::flush() {
    if (bridged()) {
        const int tail = toEngine_.reach() + 1;
        const std::vector<float> silence(static_cast<size_t>(tail) * static_cast<size_t>(channels_));
        toEngine_.push(silence.data(), tail);
        feedVocoder();
    }
    vocoder_.flush();
}

void AnyRateVocoder::collect() {
    while (const int made = vocoder_.receiveSamples(block_.data(), AnyRateBlockFrames))
        fromEngine_.push(block_.data(), made);
    // Drops samples already handed out once they make up half of out_ or more, so that the rest is
    // not moved at every call.
    if (front_ > 0 && front_ >= out_.size() / 2) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(front_));
        front_ = 0;
    }
    while (const int made = fromEngine_.pull(block_.data(), AnyRateBlockFrames))
        out_.insert(out_.end(), block_.begin(),
                    block_.begin() + static_cast<std::ptrdiff_t>(made) * channels_);
}

int AnyRateVocoder::queued() const {
    return static_cast<int>((out_.size() - front_) / static_cast<size_t>(channels_));
}

int AnyRateVocoder::numSamples() {
    if (!bridged()) return vocoder_.numSamples();
    collect();
    return queued();
}

int AnyRateVocoder::receiveSamples(float* interleaved, int frames) {
    if (!bridged()) return vocoder_.receiveSamples(interleaved, frames);
    collect();
    const int n = std::clamp(frames, 0, queued());
    const auto samples = static_cast<std::ptrdiff_t>(n) * channels_;
    std::copy_n(out_.begin() + static_cast<std::ptrdiff_t>(front_), samples, interleaved);
    front_ += static_cast<size_t>(samples);
    return n;
}

void AnyRateVocoder::clear() {
    vocoder_.clear();
    toEngine_.clear();
    fromEngine_.clear();
    out_.clear();
    // Goes back to 0 with out_, or queued would subtract it from a smaller size and wrap round.
    front_ = 0;
}

} // namespace canterel::platform::audio
