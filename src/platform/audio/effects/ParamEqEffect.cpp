#include "platform/audio/effects/ParamEqEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canterel::platform::audio {

namespace {

// Coefficients are recomputed this often while a new setting is glided in.
constexpr int GlideStep = 16;

} // namespace

ParamEqEffect::ParamEqEffect(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)),
      mailbox_(ParamEqParameters{}), current_(limited(ParamEqParameters{})),
      coefficients_(coefficientsFor(current_)), history_(static_cast<size_t>(channels_)) {}

void ParamEqEffect::setParameters(const EffectParameters& parameters) {
    if (const auto* p = std::get_if<ParamEqParameters>(&parameters)) mailbox_.post(*p);
}

EffectParameters ParamEqEffect::parameters() const {
    return mailbox_.latest();
}

ParamEqParameters ParamEqEffect::limited(const ParamEqParameters& p) const {
    const float nyquistMargin = 0.45f * static_cast<float>(sampleRate_);
    return {std::clamp(p.center, 20.0f, std::max(20.0f, nyquistMargin)),
            std::clamp(p.bandwidth, 1.0f, 36.0f), std::clamp(p.gain, -15.0f, 15.0f)};
}

// The analogue bell (s² + s·A/Q + 1) / (s² + s/(A·Q) + 1) mapped by the bilinear transform,
// with the bandwidth pre-warped so that it holds at the centre frequency.
ParamEqEffect::Coefficients ParamEqEffect::coefficientsFor(const ParamEqParameters& p) const {
    const double a = std::pow(10.0, p.gain / 40.0);
    const double w0 = 2.0 * std::numbers::pi * p.center / sampleRate_;
    const double octaves = p.bandwidth / 12.0;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / sinW0);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    return {(1.0 + alpha * a) / a0, -2.0 * cosW0 / a0, (1.0 - alpha * a) / a0, -2.0 * cosW0 / a0,
            (1.0 - alpha / a) / a0};
}

void ParamEqEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    ParamEqParameters posted;
    if (mailbox_.take(posted)) {
        const ParamEqParameters from = current_;
        current_ = limited(posted);
        coefficients_ = coefficientsFor(current_);
        glide(interleaved, frames, from);
        return;
    }
    // 0 dB is the identity: leave the samples untouched, bit for bit.
    if (current_.gain == 0.0f)
        passThrough(interleaved, frames);
    else
        filter(interleaved, frames, coefficients_);
}

void ParamEqEffect::filter(float* interleaved, int frames, const Coefficients& c) {
    for (int ch = 0; ch < channels_; ++ch) {
        History h = history_[static_cast<size_t>(ch)];
        float* s = interleaved + ch;
        for (int i = 0; i < frames; ++i, s += channels_) {
            const double x = *s;
            double y = c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2;
            if (std::fabs(y) < 1e-30) // keeps a decaying tail out of denormal numbers
                y = 0;
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            *s = static_cast<float>(y);
        }
        history_[static_cast<size_t>(ch)] = h;
    }
}

// Moves centre, bandwidth and gain from `from` to the current setting across the block.
void ParamEqEffect::glide(float* interleaved, int frames, const ParamEqParameters& from) {
    for (int done = 0; done < frames; done += GlideStep) {
        const int n = std::min(GlideStep, frames - done);
        const float t = static_cast<float>(done + n) / static_cast<float>(frames);
        const ParamEqParameters p{from.center + (current_.center - from.center) * t,
                                  from.bandwidth + (current_.bandwidth - from.bandwidth) * t,
                                  from.gain + (current_.gain - from.gain) * t};
        filter(interleaved + static_cast<ptrdiff_t>(done) * channels_, n, coefficientsFor(p));
    }
}

// Keeps the history that an identity filter would have, so that a later gain starts smoothly.
void ParamEqEffect::passThrough(const float* interleaved, int frames) {
    for (int ch = 0; ch < channels_; ++ch) {
        History& h = history_[static_cast<size_t>(ch)];
        const double last = interleaved[static_cast<ptrdiff_t>(frames - 1) * channels_ + ch];
        const double before =
            frames > 1 ? interleaved[static_cast<ptrdiff_t>(frames - 2) * channels_ + ch] : h.x1;
        h = {last, before, last, before};
    }
}

} // namespace canterel::platform::audio
