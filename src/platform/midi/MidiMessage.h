#pragma once

#include <cstdint>

namespace canterel::platform::midi {

// One channel message: status (kind and channel) and its data bytes. A pitch bend holds its
// 14-bit value as low and high seven bits.
struct MidiMessage {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    int kind() const { return status & 0xF0; }
    int channel() const { return status & 0x0F; }
    bool isNoteOn() const { return kind() == 0x90 && data2 != 0; }
    bool isNoteOff() const { return kind() == 0x80 || (kind() == 0x90 && data2 == 0); }
    bool isController(int number) const { return kind() == 0xB0 && data1 == number; }

    static MidiMessage controller(int channel, int number, int value);
    static MidiMessage program(int channel, int number);
};

enum : int {
    ControllerBank = 0,
    ControllerVolume = 7,
    ControllerBalance = 10,
    ControllerSustain = 64,
    ControllerAllSoundOff = 120,
    ControllerResetAll = 121,
    ControllerAllNotesOff = 123,
};

inline constexpr int DrumChannel = 9;
inline constexpr int ChannelCount = 16;

// Where the performance's messages sound: the software synthesizer or a port of the sequencer.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual void send(const MidiMessage& message) = 0;
};

} // namespace canterel::platform::midi
