/*
 * Holds the single definition of the four slots, default-initialised at start-up.
 */
#include "core/VoiceEffectSlots.h"

namespace canterel {

std::array<VoiceEffectSlot, 4> VoiceEffectSlots;

} // namespace canterel
