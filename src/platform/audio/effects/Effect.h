#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/effects/EffectParameters.h"

#include <memory>

namespace canterel::platform::audio {

// One effect in a channel's chain. setParameters comes from the GUI thread while process runs
// on the device thread: an implementation takes new parameters over without blocking process
// and without clicks (it glides to them within one block).
class Effect {
public:
    virtual ~Effect() = default;
    virtual void setParameters(const EffectParameters& parameters) = 0;
    virtual EffectParameters parameters() const = 0;
    // Rewrites `frames` frames of interleaved floats in place.
    virtual void process(float* interleaved, int frames) = 0;
};

// A new effect of the given type with its default parameters for a stream of this format;
// nullptr for a type the engine does not have.
std::unique_ptr<Effect> CreateEffect(EffectType type, int sampleRate, int channels);

} // namespace canterel::platform::audio
