#pragma once

#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/ParameterMailbox.h"

#include <vector>

namespace canterel::platform::audio {

// A peaking (bell) equaliser band: a second-order filter whose gain is `gain` dB at `center`
// and falls to half that (in dB) at `bandwidth` / 2 semitones either side.
class ParamEqEffect final : public Effect {
public:
    ParamEqEffect(int sampleRate, int channels);

    void setParameters(const EffectParameters& parameters) override;
    EffectParameters parameters() const override;
    void process(float* interleaved, int frames) override;

private:
    struct Coefficients {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct History {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    ParamEqParameters limited(const ParamEqParameters& p) const;
    Coefficients coefficientsFor(const ParamEqParameters& p) const;
    void filter(float* interleaved, int frames, const Coefficients& c);
    void glide(float* interleaved, int frames, const ParamEqParameters& from);
    void passThrough(const float* interleaved, int frames);

    const int sampleRate_;
    const int channels_;
    ParameterMailbox<ParamEqParameters> mailbox_;
    ParamEqParameters current_;
    Coefficients coefficients_;
    std::vector<History> history_;
};

} // namespace canterel::platform::audio
