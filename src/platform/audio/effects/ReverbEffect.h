#pragma once

#include "platform/audio/effects/DelayLine.h"
#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/IdleGate.h"
#include "platform/audio/effects/ParameterMailbox.h"
#include "platform/audio/effects/Ramp.h"

#include <array>

namespace canterel::platform::audio {

// A feedback delay network of eight lines mixed by an orthogonal matrix. Each line loses
// 60 dB over the reverb time at low frequencies and over time × ratio above a few kHz; the
// tail is added to the dry signal at the reverb mix level.
class ReverbEffect final : public Effect {
public:
    ReverbEffect(int sampleRate, int channels);

    void setParameters(const EffectParameters& parameters) override;
    EffectParameters parameters() const override;
    void process(float* interleaved, int frames) override;

private:
    static constexpr int Lines = 8;

    struct Diffuser {
        DelayLine line;
        int delay = 1;
        float process(float x);
    };

    void apply(const ReverbParameters& p, int frames);
    void clearTail();
    void run(float* interleaved, int frames);
    void tank(float input, float& left, float& right);

    const int sampleRate_;
    const int channels_;
    ParameterMailbox<ReverbParameters> mailbox_;
    Ramp inGain_;
    Ramp wet_;
    // Each line's loss: a first-order shelf y = b0·x + b1·x₁ − a1·y₁.
    std::array<Ramp, Lines> b0_;
    std::array<Ramp, Lines> b1_;
    std::array<Ramp, Lines> a1_;
    std::array<int, Lines> delays_{}; // frames
    std::array<float, Lines> lastIn_{};
    std::array<float, Lines> lastOut_{};
    std::array<DelayLine, Lines> lines_;
    std::array<Diffuser, 2> diffusers_;
    IdleGate idle_;
};

} // namespace canterel::platform::audio
