#include "MidiSession.h"

#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "engine/clsVolume.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "engine/AudioStartup.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "player/Player.h"

namespace canterel::tool {

namespace audio = platform::audio;

MidiSession::MidiSession(const QString& file) {
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    LoadLanguage();
    audio::OpenOutput(audio::OutputChoice::Manual);
    ProbeFloatSamples();
    opened_ = OpenName(file, true) && MidiMode;
}

MidiSession::~MidiSession() {
    StopSong();
    unload<CDG>();
    unload<Lyric>();
    unload<MidiEq>();
    CloseMidiPlayer();
    unload<Player>();
    audio::CloseOutput();
    Theme.reset();
}

} // namespace canterel::tool
