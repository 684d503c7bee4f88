#include "engine/AudioStartup.h"

#include "settings/ThemeClass.h"
#include "platform/audio/AudioEngine.h"

namespace canterel {

quint32 TempoFlags = 0;

void ResetTempoFlags() {
    TempoFlags = 0;
}

void ProbeFloatSamples() {
    TempoFlags = platform::audio::FloatSamplesAvailable() ? platform::audio::SampleFloat : 0;
}

void SelectAudioDevice() {
    if (Theme) platform::audio::SelectOutputCard(Theme->AudioDevice());
}

} // namespace canterel
