/*
 * Mixes the input with a copy of itself whose delay swings around a set value. process() takes
 * waiting settings, returns early while the mix rests at zero, clears the delay lines after such a
 * rest and then lets run() handle the frames. One running phase drives both sweeps, the second
 * offset by the phase shift, and it carries over from block to block.
 */
#include "platform/audio/effects/ModulationEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace canterel::platform::audio {

namespace {

// A loop gain of one would ring without end.
constexpr float MaxSweepLoopGain = 0.99f;

// One turn of a sine, read with linear interpolation (error below 1e-6): the sweep costs a
// table read per sample instead of a sine.
constexpr int SineSteps = 4096;
// Built on the first call and shared by all instances. The extra last entry closes the turn, so
// interpolation can read one past the final step.
const std::array<float, SineSteps + 1>& SineTable() {
    static const std::array<float, SineSteps + 1> table = [] {
        std::array<float, SineSteps + 1> turn{};
        for (int i = 0; i <= SineSteps; ++i)
            turn[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2 * std::numbers::pi * i / SineSteps));
        return turn;
    }();
    return table;
}

} // namespace

ModulationParameters ModulationEffect::chorusDefaults() {
    return ModulationParameters{};
}

ModulationParameters ModulationEffect::flangerDefaults() {
    // In field order: 50 percent wet, full depth, feedback of -50 percent, 0.25 Hz, sine, 2 ms,
    // and phase 2, which keeps both sweeps together.
    return ModulationParameters{50, 100, -50, 0.25f, 1, 2, 2};
}

ModulationEffect::ModulationEffect(int sampleRate, int channels, float maxDelayMs,
                                   const ModulationParameters& defaults)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)),
      maxDelayMs_(maxDelayMs), mailbox_(defaults),
      // The sweep reaches twice the set delay at full depth.
      lines_(static_cast<size_t>(channels_),
             DelayLine(static_cast<int>(std::ceil(2 * maxDelayMs * sampleRate_ / 1000)) + 2)) {
    apply(defaults, 0);
}

void ModulationEffect::setParameters(const EffectParameters& parameters) {
    if (const auto* p = std::get_if<ModulationParameters>(&parameters)) mailbox_.post(*p);
}

EffectParameters ModulationEffect::parameters() const {
    return mailbox_.latest();
}

void ModulationEffect::apply(const ModulationParameters& p, int frames) {
    mix_.set(std::clamp(p.wetDryMix, 0.0f, 100.0f) / 100, frames);
    depth_.set(std::clamp(p.depth, 0.0f, 100.0f) / 100, frames);
    feedback_.set(std::clamp(p.feedback / 100, -MaxSweepLoopGain, MaxSweepLoopGain), frames);
    delay_.set(std::clamp(p.delay, 0.0f, maxDelayMs_) * static_cast<float>(sampleRate_) / 1000,
               frames);
    // Phase 2 is 0 degrees; each step is a quarter turn.
    phaseShift_.set(static_cast<float>(std::clamp(p.phase, 0, 4) - 2) / 4, frames);
    // Rate and waveform change at once, without a ramp. The running phase is kept, so a new
    // frequency alters the speed of the sweep but not its place.
    increment_ = std::clamp(p.frequency, 0.0f, 10.0f) / static_cast<double>(sampleRate_);
    triangle_ = p.waveform == 0;
}

void ModulationEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    if (ModulationParameters p; mailbox_.take(p)) apply(p, frames);
    if (idle_.asleep(mix_)) return;
    if (idle_.waking()) {
        for (auto& line : lines_)
            line.clear();
    }
    run(interleaved, frames);
    // apply() spread the glides over exactly this block, so they end here.
    for (Ramp* r : {&mix_, &depth_, &feedback_, &delay_, &phaseShift_})
        r->finish();
}

// -1..1 at `phase` cycles (-1 < phase < 2); both shapes rise through 0 at phase 0 and peak at
// a quarter.
float ModulationEffect::sweep(double phase) const {
    // One wrap is enough: the running phase stays below 1 and the shift is at most half a turn, so
    // 0.75 + 0.5 = 1.25 becomes 0.25.
    if (phase >= 1)
        phase -= 1;
    else if (phase < 0)
        phase += 1;
    if (!triangle_) {
        const double at = phase * SineSteps;
        // A tiny negative phase can round to exactly 1 after the wrap. The limit then gives step
        // 4095 with fraction 1, which is the last entry.
        const auto step = std::min(static_cast<int>(at), SineSteps - 1);
        const auto fraction = static_cast<float>(at - step);
        const auto& table = SineTable();
        const float a = table[static_cast<size_t>(step)];
        return a + (table[static_cast<size_t>(step) + 1] - a) * fraction;
    }
    // Three straight pieces that meet at 1 and -1: phase 0.125 gives 0.5, phase 0.5 gives 0 and
    // phase 0.875 gives -0.5.
    if (phase < 0.25) return static_cast<float>(4 * phase);
    if (phase < 0.75) return static_cast<float>(2 - 4 * phase);
    return static_cast<float>(4 * phase - 4);
}

void ModulationEffect::run(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float mix = mix_.next();
        const float depth = depth_.next();
        const float feedback = feedback_.next();
        const float delay = delay_.next();
        const float shift = phaseShift_.next();
        // Even channels follow the first sweep, odd ones the shifted second.
        const float sweeps[2] = {sweep(phase_), sweep(phase_ + shift)};
        phase_ += increment_;
        if (phase_ >= 1) phase_ -= 1;
        float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels_;
        for (int ch = 0; ch < channels_; ++ch) {
            DelayLine& line = lines_[static_cast<size_t>(ch)];
            // With 16 ms at 48000 Hz, 768 frames, a depth of 10 percent sweeps between 691.2 and
            // 844.8 frames. The line raises anything under one frame to one, because the present
            // sample is written only after this read.
            const float wet = line.read(delay * (1 + depth * sweeps[ch % 2]));
            const float dry = frame[ch];
            line.write(dry + feedback * wet);
            frame[ch] = dry * (1 - mix) + wet * mix;
        }
    }
}

} // namespace canterel::platform::audio
