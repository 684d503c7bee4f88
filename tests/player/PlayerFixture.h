#pragma once

// The player window loaded offscreen as the program loads it, on the manual audio device, with
// recorded dialogs and songs written into a temporary folder.
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "ui/RecordingDialogs.h"
#include "settings/ThemeClass.h"
#include "dialogs/LyricOptions.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/AudioStartup.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/SilentWav.h"
#include "engine/SongChoice.h"
#include "controls/MidiEq.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "platform/audio/AudioEngine.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerShutdown.h"
#include "player/Tip.h"
#include "playlist/UserList.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace canterel::test {

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard);
        AppName = QStringLiteral("Canterel");
        LoadLanguage();
        ASSERT_TRUE(platform::audio::OpenOutput(platform::audio::OutputChoice::Manual));
        ProbeFloatSamples();
        AppClosing = false;
        player().LoadSkin();
    }

    void TearDown() override {
        IsRecording = MicrophoneOn = Muted = VoicePlaying = false;
        LitSkinButton = 0;
        unload<Editor>();
        EditorOpen = false;
        CloseSong();
        LastSongFile.clear();
        UnplayableSongFile.clear();
        CurrentPosition = 0;
        TypedNumber.clear();
        ClearSongLyrics();
        unload<frmTip>();
        unload<LyricOptions>();
        unload<MidiEq>();
        unload<MENUS>();
        unload<CDG>();
        unload<Lyric>();
        unload<UserList>();
        unload<Player>();
        platform::audio::CloseOutput();
        Theme.reset();
    }

    static Player& player() { return form<Player>(); }

    QString song(const QString& name, double seconds = 12) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteSilentWav(path, seconds));
        return path;
    }

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    ScopedDialogs scope_{dialogs_};
};

} // namespace canterel::test
