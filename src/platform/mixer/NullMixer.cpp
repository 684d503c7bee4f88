/*
 * Offers a fixed set of elements whose reads give constants and whose writes report success
 * without storing anything, whatever element is named.
 */
#include "platform/mixer/NullMixer.h"

namespace canterel::platform {

QString NullMixerCard::name() const {
    return QStringLiteral("No sound card");
}

std::vector<SimpleElement> NullMixerCard::elements() const {
    std::vector<SimpleElement> result;
    for (const char* name : {"Master", "PCM", "Mic", "Synth"})
        result.push_back({QString::fromLatin1(name), true, true, false, false});
    result.push_back({QStringLiteral("Capture"), false, false, true, true});
    return result;
}

std::optional<long> NullMixerCard::volume(const QString&, MixerDirection) const {
    // Zero is the only value in the range 0..0.
    return 0;
}

bool NullMixerCard::setVolume(const QString&, MixerDirection, long) {
    return true;
}

std::optional<bool> NullMixerCard::switchOn(const QString&, MixerDirection) const {
    // Stays on even after setSwitch was asked to turn it off.
    return true;
}

bool NullMixerCard::setSwitch(const QString&, MixerDirection, bool) {
    return true;
}

} // namespace canterel::platform
