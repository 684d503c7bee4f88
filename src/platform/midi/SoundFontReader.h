#pragma once

#include "platform/midi/FluidSynth.h"

namespace canterel::platform::midi {

// Has `synth` read SoundFonts through our read-ahead file: the library's own reader asks for
// every few bytes of the instrument list, and for its place, each with a system call (some
// 1200 for timgm6mb's SoundFont). The samples, read later preset by preset, come the same way.
// Special files are refused as everywhere. Where the library refuses the reader, or the reader
// a file, the synthesizer reads with its own.
void UseSoundFontReader(const FluidSynth& fluid, fluid_settings_t* settings, fluid_synth_t* synth);

} // namespace canterel::platform::midi
