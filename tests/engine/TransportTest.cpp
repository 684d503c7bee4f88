// Play, pause, stop and close of an open song on the manual device: states, lamps, the clock.
#include "TransportFixture.h"
#include "engine/MP3Class.h"

#include <QTimer>

namespace canterel::test {
namespace {

// Holds the path of the opened song for comparison with CurrentFile and LastSongFile.
class TransportTest : public TransportFixture {
protected:
    // Opens a song without starting it and discards the lamp changes made by the opening, so a
    // test's first takeLamps shows only what its own calls did.
    void openStopped() {
        path_ = song("song.wav");
        ASSERT_TRUE(OpenName(path_, false));
        ASSERT_NE(Stream, 0u);
        ASSERT_EQ(PlayState, StateStopped);
        takeLamps();
    }

    QString path_;
};

TEST_F(TransportTest, PlayPauseResumeWithLampsInOrder) {
    openStopped();
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(takeLamps(), PlayingLamps);
    EXPECT_TRUE(form<Player>().mmTimer()->isActive());
    EXPECT_TRUE(PositionClockRunning());
    advance(2);

    PauseSong();
    EXPECT_EQ(PlayState, StatePaused);
    EXPECT_EQ(takeLamps(), PausedLamps);
    // The clock and the player timer run on while paused; the position holds.
    EXPECT_TRUE(PositionClockRunning());
    EXPECT_TRUE(form<Player>().mmTimer()->isActive());
    // The position is kept as the device reports it, and not as 2.0, so the check after one more
    // second can ask for exact equality.
    const double paused = GetAudioPosition();
    EXPECT_NEAR(paused, 2.0, 0.01);
    advance(1);
    EXPECT_EQ(GetAudioPosition(), paused);

    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(takeLamps(), PlayingLamps);
    advance(0.5);
    EXPECT_NEAR(GetAudioPosition(), paused + 0.5, 0.01);
}

// The clock timers are counted by object name among the player's children: a second play must
// reuse the running clock and not add another.
TEST_F(TransportTest, PlayWhilePlayingStaysPlaying) {
    openStopped();
    PlaySong();
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    const QList<QTimer*> clocks = form<Player>().findChildren<QTimer*>("PositionClock");
    EXPECT_EQ(clocks.size(), 1);
}

TEST_F(TransportTest, StopWithoutEditorClosesTheSong) {
    openStopped();
    // The row is marked as playing and the rate label filled by hand, so the checks after the stop
    // show that StopSong cleared them and that they were not simply empty from the start.
    FlatList& rows = form<UserList>().MMLISTA();
    rows.Clear();
    rows.AddItem(QStringLiteral("Song"), QStringLiteral("00:03"), path_);
    rows.SetCurrentPlaying(0);
    form<Player>().HZLabel()->setText("44100 Hz");
    PlaySong();
    PauseSong();
    takeLamps();
    StopSong();
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_EQ(takeLamps(), StoppedLamps);
    EXPECT_EQ(Stream, 0u);
    EXPECT_EQ(CurrentFile, QString());
    EXPECT_EQ(CurrentIndex, -1);
    EXPECT_EQ(rows.CurrentPlaying(), -1) << "the stopped song's row keeps the playing colour";
    EXPECT_EQ(LastSongFile, path_);
    EXPECT_FALSE(LyricDisplayOn);
    EXPECT_FALSE(form<Lyric>().isVisible());
    EXPECT_FALSE(PositionClockRunning());
    EXPECT_FALSE(form<Player>().mmTimer()->isActive());
    EXPECT_EQ(form<Player>().HZLabel()->text(), QString());
    EXPECT_EQ(form<Player>().TitleText(), QString());
    EXPECT_FALSE(CurrentTag);
}

// Asking for the editor form is enough to load it. StopSong then keeps the song open, silences the
// channel and moves to 0, but PlayState stays playing or paused as it was and no lamp changes.
TEST_F(TransportTest, StopWithEditorOnlyRewinds) {
    form<Editor>();
    for (const qint16 state : {StatePlaying, StatePaused}) {
        SCOPED_TRACE(state);
        openStopped();
        PlaySong();
        advance(1);
        if (state == StatePaused) PauseSong();
        takeLamps();
        StopSong();
        EXPECT_EQ(PlayState, state);
        EXPECT_TRUE(takeLamps().empty());
        EXPECT_NE(Stream, 0u);
        EXPECT_EQ(CurrentFile, path_);
        EXPECT_EQ(GetAudioPosition(), 0.0);
        EXPECT_FALSE(audio::ChannelPlaying(Stream));
        EXPECT_TRUE(PositionClockRunning());
        // The timer's work is called directly, so CurrentPosition follows the rewind without
        // waiting for a real timer to fire.
        PositionTimerProc();
        EXPECT_EQ(CurrentPosition, 0.0);
        // Play resumes from the start.
        PlaySong();
        advance(0.25);
        EXPECT_NEAR(GetAudioPosition(), 0.25, 0.01);
    }
}

// While IsRecording is set, PauseSong returns with the state, the lamps and the sounding channel
// as they were. PlaySong is still allowed.
TEST_F(TransportTest, PauseRefusedWhileRecording) {
    openStopped();
    IsRecording = true;
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    takeLamps();
    PauseSong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_TRUE(takeLamps().empty());
    EXPECT_TRUE(audio::ChannelPlaying(Stream));
}

// With no song open and no list entry to start, pause, stop and play have no effect: no lamp
// changes, and the clock is not started.
TEST_F(TransportTest, NothingOpenNothingHappens) {
    PauseSong();
    StopStreams();
    PlaySong();
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_TRUE(takeLamps().empty());
    EXPECT_FALSE(PositionClockRunning());
}

// CloseSong frees the stream, stops the clock and remembers the song as StopSong does without the
// editor, but it leaves LyricDisplayOn set, which StopSong turns off.
TEST_F(TransportTest, CloseReleasesButLeavesTheDisplayChoice) {
    openStopped();
    PlaySong();
    takeLamps();
    CloseSong();
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_EQ(takeLamps(), StoppedLamps);
    EXPECT_EQ(Stream, 0u);
    EXPECT_TRUE(LyricDisplayOn);
    EXPECT_EQ(LastSongFile, path_);
    EXPECT_FALSE(PositionClockRunning());
}

// PlaySong with no open song falls back on the selected playlist entry; with nothing selected it
// does nothing.
TEST_F(TransportTest, PlayWithNothingOpenPlaysTheSelectedEntry) {
    const QString first = song("first.wav");
    const QString second = song("second.wav");
    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem("first", "00:12", first);
    list.AddItem("second", "00:12", second);

    PlaySong(); // nothing selected
    EXPECT_EQ(PlayState, StateStopped);

    list.SetListIndex(1);
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(CurrentFile, second);
    EXPECT_EQ(CurrentIndex, 1);
    // This stop closes the song, as the editor is not loaded yet, and makes second.wav the song
    // stopped last. The rest of the test depends on it: with the editor loaded, entry 0 is not
    // started and entry 1 is.
    StopSong();

    // With the editor loaded only the song stopped last is started this way.
    form<Editor>();
    list.SetListIndex(0);
    PlaySong();
    EXPECT_EQ(PlayState, StateStopped);
    list.SetListIndex(1);
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(CurrentFile, second);
}

} // namespace
} // namespace canterel::test
