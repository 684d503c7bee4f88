#pragma once

// The player window loaded offscreen as the program loads it, on the program's base fixture.
#include "support/ProgramFixture.h"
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
#include "engine/SongList.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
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
#include <vector>

namespace canterel::test {

// A playlist of paths for the song walk; a row whose song is missing fails to open. A test that
// changes the paths while a walk runs counts the change in `edition`.
class SongRows final : public SongList {
public:
    std::vector<QString> paths;
    int playing = -1;
    quint64 edition = 0;
    int ListCount() const override { return int(paths.size()); }
    QString ListPath(int index) const override {
        return index >= 0 && index < ListCount() ? paths[size_t(index)] : QString();
    }
    void SetCurrentPlaying(int index) override { playing = index; }
    quint64 Edition() const override { return edition; }
};

class PlayerFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        AppName = QStringLiteral("Canterel");
        player().LoadSkin();
    }

    static Player& player() { return form<Player>(); }
};

} // namespace canterel::test
