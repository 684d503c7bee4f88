/*
 * Builds the settings, language texts, audio output and player window in turn, then takes down
 * song, windows, output and settings in that order.
 */
#include "CommandPlayer.h"

#include "core/LanguageTexts.h"
#include "engine/AudioStartup.h"
#include "engine/Transport.h"
#include "engine/clsVolume.h"
#include "player/Player.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"

namespace canterel::tool {

namespace audio = platform::audio;

CommandPlayer::CommandPlayer(audio::OutputChoice output, double outputLatency) {
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    LoadLanguage();
    // A failed open does not stop the construction: callers learn of it from outputOpen().
    outputOpen_ = audio::OpenOutput(output, outputLatency);
    ProbeFloatSamples();
    form<Player>();
}

QString CommandPlayer::notice() const {
    return form<Player>().Notice();
}

CommandPlayer::~CommandPlayer() {
    ResetPlayback();
    UnloadAllForms();
    audio::CloseOutput();
    Theme.reset();
}

} // namespace canterel::tool
