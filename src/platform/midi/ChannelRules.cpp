/*
 * Rewrites channel messages in place from per-channel settings. A note-on records the key it was
 * sent at under its song key, and the matching note-off reads and clears that record, so it
 * doesn't depend on the current transposition.
 */
#include "platform/midi/ChannelRules.h"

#include <algorithm>

namespace canterel::platform::midi {

namespace {
// Indexes Channel::fixed, whose size of 3 must grow with the enum.
int slot(ChannelRules::Fixed what) {
    return static_cast<int>(what);
}
} // namespace

void ChannelRules::setTransposition(int channel, int semitones) {
    channels_[channel & 0x0F].transposition = semitones;
}

int ChannelRules::transposition(int channel) const {
    return channels_[channel & 0x0F].transposition;
}

void ChannelRules::fix(int channel, Fixed what, int value) {
    channels_[channel & 0x0F].fixed[slot(what)] = std::clamp(value, 0, 127);
}

void ChannelRules::unfixAll() {
    for (Channel& channel : channels_)
        channel.fixed.fill(std::nullopt);
}

std::optional<int> ChannelRules::fixed(int channel, Fixed what) const {
    return channels_[channel & 0x0F].fixed[slot(what)];
}

bool ChannelRules::apply(MidiMessage& message) {
    Channel& channel = channels_[message.channel()];
    if (message.isNoteOn()) {
        const int key = message.data1 + channel.transposition;
        const bool audible = key >= 0 && key <= 127;
        // Song key 120 moved by 10 gives 130: Silent is stored and the message is dropped. Key 60
        // moved by -12 stores and sends 48.
        channel.soundingKey[message.data1] = audible ? key : Silent;
        if (audible) message.data1 = static_cast<std::uint8_t>(key);
        return audible;
    }
    if (message.isNoteOff()) {
        int& sounding = channel.soundingKey[message.data1];
        // With no note-on recorded, the note-off passes at its own key.
        const int key = sounding == NoKey ? message.data1 : sounding;
        sounding = NoKey;
        if (key == Silent) return false;
        message.data1 = static_cast<std::uint8_t>(key);
        return true;
    }
    const auto replace = [&](Fixed what, std::uint8_t& byte) {
        // The cast loses nothing, since fix() clamps to 0-127.
        if (const auto value = channel.fixed[slot(what)]) byte = static_cast<std::uint8_t>(*value);
    };
    if (message.kind() == 0xC0) replace(Fixed::Program, message.data1);
    if (message.isController(ControllerVolume)) replace(Fixed::Volume, message.data2);
    if (message.isController(ControllerBalance)) replace(Fixed::Balance, message.data2);
    return true;
}

// Transpositions and fixed values stay; a late note-off then passes untransposed.
void ChannelRules::forgetNotes() {
    for (Channel& channel : channels_)
        channel.soundingKey.fill(NoKey);
}

} // namespace canterel::platform::midi
