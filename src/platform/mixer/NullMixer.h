#pragma once

#include "platform/mixer/SimpleMixer.h"

namespace canterel::platform {

// The mixer of a machine without a sound card: the usual elements, each with the range 0..0, so
// every level reads 0 and nothing fails.
class NullMixerCard final : public SimpleMixerCard {
public:
    QString name() const override;
    std::vector<SimpleElement> elements() const override;
    std::optional<long> volume(const QString& element, MixerDirection direction) const override;
    bool setVolume(const QString& element, MixerDirection direction, long value) override;
    std::optional<bool> switchOn(const QString& element, MixerDirection direction) const override;
    bool setSwitch(const QString& element, MixerDirection direction, bool on) override;
};

} // namespace canterel::platform
