#pragma once

#include "platform/midi/SmfFile.h"

#include <vector>

namespace canterel::platform::midi {

// A SoundFont preset by its bank and program numbers.
struct PresetNumber {
    int bank = 0;
    int program = 0;

    auto operator<=>(const PresetNumber&) const = default;
};

// Every preset the synthesizer may take for `events` (a song's channel messages): each program
// the song names (and 0, every channel's default) in each bank it selects, in the General MIDI
// bank and in the drum bank, whatever channel it is named on; so the presets a channel falls
// back to when the SoundFont lacks one are among them. Sorted, each once; presets the SoundFont
// does not have are in it too.
std::vector<PresetNumber> SongPresets(const std::vector<SmfEvent>& events);

} // namespace canterel::platform::midi
