#include "platform/audio/effects/Effect.h"
#include "platform/audio/effects/ParamEqEffect.h"

namespace canterel::platform::audio {

std::unique_ptr<Effect> CreateEffect(EffectType type, int sampleRate, int channels) {
    switch (type) {
    case EffectType::ParamEq:
        return std::make_unique<ParamEqEffect>(sampleRate, channels);
    default:
        return nullptr;
    }
}

} // namespace canterel::platform::audio
