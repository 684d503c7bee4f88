#include "SilentPlayer.h"

#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "engine/AudioStartup.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"

namespace canterel::tool {

namespace audio = platform::audio;

SilentPlayer::SilentPlayer() {
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    LoadLanguage();
    audio::OpenOutput(audio::OutputChoice::Manual);
    ProbeFloatSamples();
}

SilentPlayer::~SilentPlayer() {
    ResetPlayback();
    UnloadAllForms();
    audio::CloseOutput();
    Theme.reset();
}

} // namespace canterel::tool
