#pragma once

#include "platform/mixer/SimpleMixer.h"

namespace canterel::platform {

// The system's sound cards through ALSA's simple mixer. When ALSA knows no card at all, card 0
// is the null mixer, so the program runs the same without one.
class AlsaMixerBackend final : public SimpleMixerBackend {
public:
    std::unique_ptr<SimpleMixerCard> openCard(int card) override;
};

} // namespace canterel::platform
