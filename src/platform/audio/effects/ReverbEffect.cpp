#include "platform/audio/effects/ReverbEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canterel::platform::audio {

namespace {

// Line lengths in frames at 44.1 kHz: mutually prime, 25 to 61 ms, so that echoes spread.
constexpr std::array<int, 8> LineFrames{1103, 1361, 1583, 1777, 1993, 2221, 2459, 2707};
// Two short all-pass stages smear the input before it enters the network.
constexpr std::array<int, 2> DiffuserFrames{142, 379};
constexpr float DiffuserGain = 0.6f;
// Below this mix the tail is silent; -96 dB is the record's "off".
constexpr float SilentMixDb = -96;
// High frequencies decay at their own rate above about this frequency.
constexpr double ShelfHz = 4000;
// Brings the summed tail near the level of the dry signal at 0 dB mix.
constexpr float OutputScale = 0.35f;

int scaled(int frames44k, int sampleRate) {
    return std::max(1, static_cast<int>(std::lround(double(frames44k) * sampleRate / 44100.0)));
}

float decibels(float db) {
    return std::pow(10.0f, db / 20);
}

// Orthogonal 8×8 mixing (a scaled Hadamard transform): keeps energy, so with loop gains below
// one the network always decays.
void hadamard(std::array<float, 8>& v) {
    for (int width = 1; width < 8; width *= 2) {
        for (int i = 0; i < 8; i += 2 * width) {
            for (int j = i; j < i + width; ++j) {
                const float a = v[j];
                const float b = v[j + width];
                v[j] = a + b;
                v[j + width] = a - b;
            }
        }
    }
    constexpr float norm = 0.35355339f; // 1 / sqrt(8)
    for (float& x : v)
        x *= norm;
}

} // namespace

float ReverbEffect::Diffuser::process(float x) {
    const float delayed = line.readWhole(delay);
    const float v = x + DiffuserGain * delayed;
    line.write(v);
    return delayed - DiffuserGain * v;
}

ReverbEffect::ReverbEffect(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)),
      mailbox_(ReverbParameters{}) {
    for (int i = 0; i < Lines; ++i) {
        delays_[i] = scaled(LineFrames[i], sampleRate_);
        lines_[i] = DelayLine(delays_[i] + 1);
    }
    for (size_t i = 0; i < diffusers_.size(); ++i) {
        diffusers_[i].delay = scaled(DiffuserFrames[i], sampleRate_);
        diffusers_[i].line = DelayLine(diffusers_[i].delay + 1);
    }
    apply(ReverbParameters{}, 0);
}

void ReverbEffect::setParameters(const EffectParameters& parameters) {
    if (const auto* p = std::get_if<ReverbParameters>(&parameters)) mailbox_.post(*p);
}

EffectParameters ReverbEffect::parameters() const {
    return mailbox_.latest();
}

void ReverbEffect::apply(const ReverbParameters& p, int frames) {
    inGain_.set(decibels(std::clamp(p.inGain, -96.0f, 0.0f)), frames);
    const float mix = std::clamp(p.reverbMix, -96.0f, 0.0f);
    wet_.set(mix <= SilentMixDb ? 0.0f : decibels(mix) * OutputScale, frames);
    const double seconds = std::clamp(p.reverbTime, 0.001f, 3000.0f) / 1000.0;
    const double ratio = std::clamp(p.highFreqRtRatio, 0.001f, 0.999f);
    // The shelf, from (r·s + 1) / (s + 1) by the bilinear transform: gain 1 at 0 Hz, r at the
    // Nyquist frequency, turning over at ShelfHz.
    const double c =
        1 / std::tan(std::numbers::pi * std::min(ShelfHz, 0.25 * sampleRate_) / sampleRate_);
    for (int i = 0; i < Lines; ++i) {
        // -60 dB over the reverb time: each pass through a line of d frames loses 60·d/(T·fs).
        const double passes = seconds * sampleRate_ / delays_[i];
        const double low = std::pow(10.0, -3.0 / passes);
        const double r = std::pow(10.0, -3.0 / (passes * ratio)) / low;
        b0_[i].set(static_cast<float>(low * (1 + r * c) / (1 + c)), frames);
        b1_[i].set(static_cast<float>(low * (1 - r * c) / (1 + c)), frames);
        a1_[i].set(static_cast<float>((1 - c) / (1 + c)), frames);
    }
}

void ReverbEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    if (ReverbParameters p; mailbox_.take(p)) apply(p, frames);
    if (idle_.asleep(wet_)) return;
    if (idle_.waking()) clearTail();
    run(interleaved, frames);
    inGain_.finish();
    wet_.finish();
    for (int i = 0; i < Lines; ++i) {
        b0_[i].finish();
        b1_[i].finish();
        a1_[i].finish();
    }
}

void ReverbEffect::clearTail() {
    for (auto& line : lines_)
        line.clear();
    for (auto& diffuser : diffusers_)
        diffuser.line.clear();
    lastIn_.fill(0);
    lastOut_.fill(0);
}

// One frame through the network, giving its left and right output taps.
void ReverbEffect::tank(float input, float& left, float& right) {
    for (auto& diffuser : diffusers_)
        input = diffuser.process(input);
    std::array<float, Lines> v;
    for (int i = 0; i < Lines; ++i) {
        const float out = lines_[i].readWhole(delays_[i]);
        float y = b0_[i].next() * out + b1_[i].next() * lastIn_[i] - a1_[i].next() * lastOut_[i];
        if (std::fabs(y) < 1e-20f) y = 0;
        lastIn_[i] = out;
        lastOut_[i] = y;
        v[i] = y;
    }
    left = v[0] - v[2] + v[4] - v[6];
    right = v[1] - v[3] + v[5] - v[7];
    hadamard(v);
    for (int i = 0; i < Lines; ++i)
        lines_[i].write(v[i] + ((i & 1) != 0 ? -input : input));
}

void ReverbEffect::run(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels_;
        float sum = 0;
        for (int ch = 0; ch < channels_; ++ch)
            sum += frame[ch];
        const float gain = inGain_.next();
        const float wet = wet_.next();
        float left = 0;
        float right = 0;
        tank(sum / static_cast<float>(channels_) * gain, left, right);
        if (channels_ == 1) {
            frame[0] += wet * 0.5f * (left + right);
            continue;
        }
        for (int ch = 0; ch < channels_; ++ch)
            frame[ch] += wet * (ch % 2 == 0 ? left : right);
    }
}

} // namespace canterel::platform::audio
