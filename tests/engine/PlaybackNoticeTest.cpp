#include "engine/PlaybackNotice.h"

#include "display/Lyric.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "player/Player.h"
#include "support/ProgramFixture.h"
#include "ui/Forms.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// What the windows were told, one line a step.
class HeardSteps final : public PlaybackNotice {
public:
    QStringList heard;

    void Light(qint16 lamp, qint16 state) override {
        hear(QStringLiteral("Light %1 %2").arg(lamp).arg(state));
    }
    void PutLabels(const QString& title, const QString&) override { hear("PutLabels " + title); }
    void StartTimer(PlayerTimer timer) override {
        hear(QStringLiteral("StartTimer %1").arg(int(timer)));
    }
    void ShowLyricWindow() override { hear(QStringLiteral("ShowLyricWindow")); }
    void HideLyricWindow() override { hear(QStringLiteral("HideLyricWindow")); }
    void MarkPlaying(int index) override { hear(QStringLiteral("MarkPlaying %1").arg(index)); }

private:
    void hear(const QString& step) { heard << step; }
};

using PlaybackNoticeTest = test::ProgramFixture;

// No window needs to exist for a song to open, play, pause and stop, and the song loads none.
TEST_F(PlaybackNoticeTest, PlaybackNeedsNoWindow) {
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    EXPECT_EQ(PlayState, StatePlaying);
    PauseSong();
    EXPECT_EQ(PlayState, StatePaused);
    StopSong();
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_EQ(Stream, 0u);
    EXPECT_TRUE(LoadedForms().empty());
}

// The notice in place hears the steps in their order; taking away another changes nothing.
TEST_F(PlaybackNoticeTest, TheNoticeInPlaceHearsTheSteps) {
    form<Player>(); // before the notice: the player puts its own in place when it loads
    HeardSteps windows;
    HeardSteps other;
    PutPlaybackWindows(&windows);
    TakeAwayPlaybackWindows(&other);
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    const QStringList opened = {"PutLabels song", "ShowLyricWindow", "StartTimer 0",
                                "Light 1 0",      "Light 0 1",       "Light 2 0"};
    EXPECT_EQ(windows.heard.mid(windows.heard.size() - opened.size()), opened);
    windows.heard.clear();
    StopSong();
    ASSERT_FALSE(windows.heard.isEmpty());
    EXPECT_EQ(windows.heard.first(), "HideLyricWindow");
    EXPECT_TRUE(windows.heard.contains("MarkPlaying -1"));
    TakeAwayPlaybackWindows(&windows);
    EXPECT_NE(&PlaybackWindows(), &windows);
}

// The player puts its windows in place while it exists.
TEST_F(PlaybackNoticeTest, ThePlayerPutsTheWindowsInPlace) {
    PlaybackNotice& nobody = PlaybackWindows();
    form<Player>();
    EXPECT_NE(&PlaybackWindows(), &nobody);
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    EXPECT_TRUE(isLoaded<Lyric>());
    unload<Player>();
    EXPECT_EQ(&PlaybackWindows(), &nobody);
}

} // namespace
} // namespace canterel
