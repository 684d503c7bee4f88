#pragma once

// The base of the tests that run the program's parts together: the settings (never written
// back), the language, the manual audio device, recorded dialogs and a temporary folder for
// songs. After each test every global of the program is as at start again, each through its
// owner's reset (ResetProgram), so no test sees what another left.
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "core/WindowDocking.h"
#include "dialogs/LyricOptions.h"
#include "display/CDG.h"
#include "display/FullScreen.h"
#include "display/KaraokeBounds.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/AudioStartup.h"
#include "engine/MidiPorts.h"
#include "engine/SilentWav.h"
#include "engine/Transport.h"
#include "engine/VoiceFile.h"
#include "engine/clsVolume.h"
#include "lyrics/LyricsModel.h"
#include "platform/audio/AudioEngine.h"
#include "player/Player.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::test {

// Every global as at start: the editor goes before the song it may be editing closes, the song
// and the playback values (the MIDI player with them), the voice file's values, the lyrics, the
// player's, full screen's and editor's values, every window, then what the windows kept (the
// karaoke window's place and font, the CD+G flag, the docking values, the preferences page),
// the audio device, its float probe and the card refused, the mixer and its card names, the
// MIDI ports, the settings and the monitors they listed, the voice's effect slots and the
// language.
inline void ResetProgram() {
    unload<Editor>();
    ResetPlayback();
    ResetVoiceFileValues();
    ResetLyricsModel();
    ResetPlayerState();
    ResetFullScreenState();
    ResetEditorState();
    UnloadAllForms();
    ResetKaraokeBounds();
    ResetKaraokeFont();
    ResetCdgWindowOpen();
    ResetDocking();
    ResetPrefsTab();
    platform::audio::CloseOutput();
    ResetTempoFlags();
    ResetAudioDeviceChoice();
    VolumeMixer.reset();
    ResetAudioDeviceNames();
    ResetMidiPorts();
    Theme.reset();
    BuildMonitorList({});
    ResetEffectSlots();
    ResetLanguage();
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
        LoadLanguage();
        ASSERT_TRUE(platform::audio::OpenOutput(platform::audio::OutputChoice::Manual));
        ProbeFloatSamples();
    }

    void TearDown() override { ResetProgram(); }

    // A silent WAV song of that name, length and channel count in the temporary folder.
    QString song(const QString& name, double seconds = 12, int channels = 2) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteSilentWav(path, seconds, channels));
        return path;
    }

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    ScopedDialogs scoped_{dialogs_};
};

} // namespace canterel::test
