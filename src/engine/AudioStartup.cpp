#include "engine/AudioStartup.h"

#include "platform/audio/AudioEngine.h"

namespace canterel {

quint32 TempoFlags = 0;

void ProbeFloatSamples() {
    TempoFlags = platform::audio::FloatSamplesAvailable() ? platform::audio::SampleFloat : 0;
}

} // namespace canterel
