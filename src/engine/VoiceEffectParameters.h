#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/effects/EffectParameters.h"

#include <optional>

namespace canterel {

// The voice stream's four effect slots: 1 reverb, 2 echo, 3 chorus, 4 flanger.
std::optional<platform::audio::EffectType> VoiceEffectType(int slot);

// The record of a switched-on slot with value `v`: only the fields the slot sets change, the
// rest keep what `record` holds. A slot outside 1..4, or a record of another effect, is left
// as it is.
platform::audio::EffectParameters ActiveVoiceEffect(int slot, int v,
                                                    platform::audio::EffectParameters record);

// The neutral record of a switched-off slot, under the same rules.
platform::audio::EffectParameters NeutralVoiceEffect(int slot,
                                                     platform::audio::EffectParameters record);

} // namespace canterel
