/*
 * Picks the class for an effect type and builds it for the given rate and channel count.
 */
#include "platform/audio/effects/EchoEffect.h"
#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/ModulationEffect.h"
#include "platform/audio/effects/ParamEqEffect.h"
#include "platform/audio/effects/ReverbEffect.h"

namespace canterel::platform::audio {

namespace {

// Longest delay each modulation effect accepts, in ms.
constexpr float ChorusMaxDelay = 20;
// The limit also sizes the delay lines: at 48000 Hz the 20 ms of the chorus ask for 1922 frames,
// while these 4 ms ask for 386.
constexpr float FlangerMaxDelay = 4;

} // namespace

std::unique_ptr<Effect> CreateEffect(EffectType type, int sampleRate, int channels) {
    switch (type) {
    case EffectType::ParamEq:
        return std::make_unique<ParamEqEffect>(sampleRate, channels);
    case EffectType::Reverb:
        return std::make_unique<ReverbEffect>(sampleRate, channels);
    case EffectType::Echo:
        return std::make_unique<EchoEffect>(sampleRate, channels);
    // Chorus and flanger are the same class and differ only in these two arguments.
    case EffectType::Chorus:
        return std::make_unique<ModulationEffect>(sampleRate, channels, ChorusMaxDelay,
                                                  ModulationEffect::chorusDefaults());
    case EffectType::Flanger:
        return std::make_unique<ModulationEffect>(sampleRate, channels, FlangerMaxDelay,
                                                  ModulationEffect::flangerDefaults());
    }
    // Reached only by a value outside the cases above, such as a number cast to the type.
    return nullptr;
}

} // namespace canterel::platform::audio
