#include "platform/midi/MidiMessage.h"

#include <algorithm>

namespace canterel::platform::midi {

namespace {
// A data byte holds seven bits; a caller's 128 (the channel strips can make it) is sent as 127.
std::uint8_t dataByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}
} // namespace

MidiMessage MidiMessage::controller(int channel, int number, int value) {
    return {static_cast<std::uint8_t>(0xB0 | (channel & 0x0F)), dataByte(number), dataByte(value)};
}

MidiMessage MidiMessage::program(int channel, int number) {
    return {static_cast<std::uint8_t>(0xC0 | (channel & 0x0F)), dataByte(number), 0};
}

} // namespace canterel::platform::midi
