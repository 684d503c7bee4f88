/*
 * Gathers the program and bank numbers from a song's channel messages and pairs every program with
 * every bank.
 */
#include "platform/midi/SongPresets.h"

#include "platform/midi/MidiMessage.h"

#include <algorithm>
#include <set>

namespace canterel::platform::midi {

namespace {

constexpr int DrumBank = 128;

} // namespace

std::vector<PresetNumber> SongPresets(const std::vector<SmfEvent>& events) {
    std::set<int> banks{0, DrumBank};
    std::set<int> programs{0};
    for (const SmfEvent& event : events) {
        if (!event.isChannel() || event.data.isEmpty()) continue;
        const int value = static_cast<std::uint8_t>(event.data[0]) & 0x7F;
        if ((event.status & 0xF0) == 0xC0) programs.insert(value);
        // The bank is the second data byte; the first is the controller number.
        if ((event.status & 0xF0) == 0xB0 && value == ControllerBank && event.data.size() > 1)
            banks.insert(static_cast<std::uint8_t>(event.data[1]) & 0x7F);
    }
    std::vector<PresetNumber> presets;
    // Sets iterate in ascending order, so the pairs come out sorted. Program 5 and bank 8 give {0,
    // 8, 128} by {0, 5}, six presets.
    for (int bank : banks)
        for (int program : programs)
            presets.push_back({bank, program});
    return presets;
}

} // namespace canterel::platform::midi
