#pragma once

#include <QtGlobal>

namespace canterel {

// SampleFloat when the engine makes float streams, else 0: added to the flags of every tempo
// stream and voice stream the media engine creates.
extern quint32 TempoFlags;

// The start-up probe: sets `TempoFlags` from whether a float stream can be made on the open
// output.
void ProbeFloatSamples();

} // namespace canterel
