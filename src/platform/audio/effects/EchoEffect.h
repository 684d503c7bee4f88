#pragma once

#include "platform/audio/effects/DelayLine.h"
#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/IdleGate.h"
#include "platform/audio/effects/ParameterMailbox.h"
#include "platform/audio/effects/Ramp.h"

#include <vector>

namespace canterel::platform::audio {

// A feedback echo with its own delay for left (even) and right (odd) channels; with pan delay
// on, every repeat crosses to the other side.
class EchoEffect final : public Effect {
public:
    EchoEffect(int sampleRate, int channels);

    void setParameters(const EffectParameters& parameters) override;
    EffectParameters parameters() const override;
    void process(float* interleaved, int frames) override;

private:
    // Glides to `p` over the next `frames` frames (0: at once).
    void apply(const EchoParameters& p, int frames);
    void run(float* interleaved, int frames);
    float delayFrames(float ms) const;

    const int sampleRate_;
    const int channels_;
    ParameterMailbox<EchoParameters> mailbox_;
    Ramp mix_;
    Ramp feedback_;
    Ramp leftDelay_;
    Ramp rightDelay_;
    bool panDelay_ = false;
    IdleGate idle_;
    std::vector<DelayLine> lines_;
    std::vector<float> delayed_;
};

} // namespace canterel::platform::audio
