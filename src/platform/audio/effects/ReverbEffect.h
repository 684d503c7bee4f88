#pragma once

#include "platform/audio/effects/DelayLine.h"
#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/ParameterMailbox.h"
#include "platform/audio/effects/Ramp.h"

#include <array>
#include <vector>

namespace canterel::platform::audio {

// A feedback delay network of eight lines mixed by an orthogonal matrix. Each line loses
// 60 dB over the reverb time at low frequencies and over time × ratio at high frequencies;
// the tail is added to the dry signal at the reverb mix level.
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
        float delay = 1;
        float process(float x);
    };

    void apply(const ReverbParameters& p, int frames);
    void wake();
    void run(float* interleaved, int frames);
    void tank(float input, float& left, float& right);

    const int sampleRate_;
    const int channels_;
    ParameterMailbox<ReverbParameters> mailbox_;
    Ramp inGain_;
    Ramp wet_;
    std::array<Ramp, Lines> loopGain_;  // input share of each line's damping filter
    std::array<Ramp, Lines> loopPole_;  // its pole: 0 = no damping
    std::array<float, Lines> delays_{}; // frames
    std::array<float, Lines> damped_{};
    std::array<DelayLine, Lines> lines_;
    std::array<Diffuser, 2> diffusers_;
    bool idle_ = true;
};

} // namespace canterel::platform::audio
