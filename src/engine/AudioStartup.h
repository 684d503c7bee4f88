#pragma once

#include <QtGlobal>

namespace canterel {

// SampleFloat when the engine makes float streams, else 0: added to the flags of every tempo
// stream and voice stream the media engine creates.
extern quint32 TempoFlags;

// The start-up probe: sets `TempoFlags` from whether a float stream can be made on the open
// output.
void ProbeFloatSamples();
// TempoFlags as before the probe.
void ResetTempoFlags();

// Sends the sound to the card of the "audio device" setting; a song that plays goes on there
// from where it was. A card that does not open leaves the sound where it was, and the user is
// told once (not again while the same card is asked for and refused).
void SelectAudioDevice();
// No refused card told yet.
void ResetAudioDeviceChoice();

} // namespace canterel
