#pragma once

#include "platform/audio/effects/Ramp.h"

#include <utility>

namespace canterel::platform::audio {

// Lets an effect skip its work while its output level rests at zero. Nothing is fed to the
// effect meanwhile, so when the level rises again it starts from silence rather than from the
// tail it held when it went quiet.
class IdleGate {
public:
    // True while `level` rests at zero: the block passes untouched.
    bool asleep(const Ramp& level) {
        if (level.value() != 0 || level.moving()) return false;
        idle_ = true;
        return true;
    }

    // True on the first working block after a rest (and on the very first): time to clear the
    // effect's history.
    bool waking() { return std::exchange(idle_, false); }

private:
    bool idle_ = true;
};

} // namespace canterel::platform::audio
