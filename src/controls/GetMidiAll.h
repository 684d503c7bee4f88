#pragma once

#include "platform/midi/SmfFile.h"

namespace canterel {

// The song length in seconds of a parsed MIDI or KAR song, following every tempo change: stored
// as SongLength and as the length of CurrentTag, and the song's starting tempo shown on the
// player's BitLabel ("Tempo: 120.00"). A song that could not be parsed (no file) is reported
// and gives 0.
double GetMidiAll(const platform::midi::SmfFile* song);

} // namespace canterel
