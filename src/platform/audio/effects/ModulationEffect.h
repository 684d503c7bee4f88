#pragma once

#include "platform/audio/effects/DelayLine.h"
#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/IdleGate.h"
#include "platform/audio/effects/ParameterMailbox.h"
#include "platform/audio/effects/Ramp.h"

#include <vector>

namespace canterel::platform::audio {

// Chorus and flanger: the input mixed with a copy whose delay is swept by a low-frequency
// oscillator, fed back into itself. They differ only in their delay range and defaults.
class ModulationEffect final : public Effect {
public:
    static ModulationParameters chorusDefaults();
    static ModulationParameters flangerDefaults();

    ModulationEffect(int sampleRate, int channels, float maxDelayMs,
                     const ModulationParameters& defaults);

    void setParameters(const EffectParameters& parameters) override;
    EffectParameters parameters() const override;
    void process(float* interleaved, int frames) override;

private:
    void apply(const ModulationParameters& p, int frames);
    void run(float* interleaved, int frames);
    float sweep(double phase) const;

    const int sampleRate_;
    const int channels_;
    const float maxDelayMs_;
    ParameterMailbox<ModulationParameters> mailbox_;
    Ramp mix_;
    Ramp depth_;
    Ramp feedback_;
    Ramp delay_;           // frames
    Ramp phaseShift_;      // of the right sweep, in cycles
    double increment_ = 0; // cycles per frame
    double phase_ = 0;
    bool triangle_ = false;
    IdleGate idle_;
    std::vector<DelayLine> lines_;
};

} // namespace canterel::platform::audio
