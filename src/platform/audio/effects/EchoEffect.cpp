/*
 * Mixes the input with a delayed copy that is fed back into per-channel delay lines. New settings
 * wait in a mailbox until process() takes them at the start of a block and glides to them while
 * run() works through the frames. While the mix rests at zero the block is left as it is, and the
 * lines are cleared before work resumes.
 */
#include "platform/audio/effects/EchoEffect.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

constexpr float MaxDelayMs = 2000;
// A loop gain of exactly one would let a steady input build up without end.
constexpr float MaxLoopGain = 0.99f;

} // namespace

EchoEffect::EchoEffect(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)),
      mailbox_(EchoParameters{}),
      lines_(static_cast<size_t>(channels_),
             DelayLine(static_cast<int>(std::ceil(MaxDelayMs * sampleRate_ / 1000)) + 1)),
      delayed_(static_cast<size_t>(channels_), 0.0f) {
    // The ramps need starting values before the first block; zero frames sets them without a
    // glide.
    apply(EchoParameters{}, 0);
}

void EchoEffect::setParameters(const EffectParameters& parameters) {
    if (const auto* p = std::get_if<EchoParameters>(&parameters)) mailbox_.post(*p);
}

EffectParameters EchoEffect::parameters() const {
    return mailbox_.latest();
}

// Whole frames, so that an echo lands exactly on a sample.
float EchoEffect::delayFrames(float ms) const {
    // At 44100 Hz 500 ms make 22050 frames, and 1 ms makes 44.1, rounded to 44.
    return std::round(std::clamp(ms, 1.0f, MaxDelayMs) * static_cast<float>(sampleRate_) / 1000);
}

void EchoEffect::apply(const EchoParameters& p, int frames) {
    mix_.set(std::clamp(p.wetDryMix, 0.0f, 100.0f) / 100, frames);
    feedback_.set(std::min(std::clamp(p.feedback, 0.0f, 100.0f) / 100, MaxLoopGain), frames);
    leftDelay_.set(delayFrames(p.leftDelay), frames);
    rightDelay_.set(delayFrames(p.rightDelay), frames);
    panDelay_ = p.panDelay != 0;
}

void EchoEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    // Taken before the idle check, so a setting that raises the mix from zero can wake the effect
    // in this same block.
    if (EchoParameters p; mailbox_.take(p)) apply(p, frames);
    if (idle_.asleep(mix_)) return;
    if (idle_.waking()) {
        for (auto& line : lines_)
            line.clear();
    }
    run(interleaved, frames);
    for (Ramp* r : {&mix_, &feedback_, &leftDelay_, &rightDelay_})
        r->finish();
}

void EchoEffect::run(float* interleaved, int frames) {
    const bool cross = panDelay_ && channels_ >= 2;
    for (int i = 0; i < frames; ++i) {
        const float mix = mix_.next();
        const float feedback = feedback_.next();
        const float left = leftDelay_.next();
        const float right = rightDelay_.next();
        float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels_;
        // Every line is read before one is written, since with crossing channel 0 needs the
        // delayed sample of channel 1.
        for (int ch = 0; ch < channels_; ++ch)
            delayed_[ch] = lines_[ch].read(ch % 2 == 0 ? left : right);
        for (int ch = 0; ch < channels_; ++ch) {
            // Flipping the lowest bit pairs 0 with 1 and 2 with 3; with three channels, channel 2
            // has no partner and feeds itself.
            const int partner = ch ^ 1;
            const int source = cross && partner < channels_ ? partner : ch;
            const float dry = frame[ch];
            lines_[ch].write(dry + feedback * delayed_[source]);
            frame[ch] = dry * (1 - mix) + delayed_[ch] * mix;
        }
    }
}

} // namespace canterel::platform::audio
