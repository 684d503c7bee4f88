#pragma once

#include "platform/audio/AudioTypes.h"

#include <atomic>

namespace canterel {

// The vocal remover is switched on. Written on the GUI thread, read by `CutVocal` on the
// device thread; a late read only shifts the switch by one block.
extern std::atomic<bool> VocalCut;

// The song stream has two channels, so the vocal remover can work on it.
extern bool VocalCutAvailable;

// Processing callback of the song stream: while `VocalCut` is on, every left/right pair of the
// block becomes (R - L) / 2 on both sides, cancelling what is mixed equally into both channels.
// `length` is in bytes of interleaved 32-bit floats. Keeps no state between blocks.
void CutVocal(platform::audio::Handle dsp, platform::audio::Handle channel, void* buffer,
              quint32 length, void* user);

} // namespace canterel
