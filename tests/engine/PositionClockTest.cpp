// The 10 ms position clock: the position it stores, the display position the karaoke window
// writes back, and the one timer.
#include "TransportFixture.h"
#include "engine/MidiPlayer.h"
#include "support/TestData.h"

#include <QEventLoop>
#include <QTimer>

namespace canterel::test {
namespace {

// Most tests move the output with advance() and then call PositionTimerProc() by hand, so a tick
// happens exactly where the test puts it. The real timer fires only while an event loop runs.
class PositionClockTest : public TransportFixture {
protected:
    // A playing song with lyrics: one syllable at 20 s.
    void playWithLyrics() {
        ASSERT_TRUE(OpenName(song("song.wav", 12), true));
        Syllable syllable;
        syllable.Text = "la";
        // 20 s lies beyond every position these tests reach, so the song counts as one with lyrics
        // but the syllable never comes due.
        syllable.Time = 20;
        Syllables.Append(syllable);
    }
};

// The shown position is the stream position minus the offset, plus 0.15 s with KokLyrics on, and
// never below zero: 10.0 - 0.5 + 0.15 gives 9.65, and 0.3 - 0.5 gives 0.
TEST_F(PositionClockTest, DisplayPositionTakesOffsetAndKokLead) {
    const struct {
        double stream, offset;
        bool kok;
        double shown;
    } cases[] = {{10.0, 0.5, false, 9.5},
                 {0.3, 0.5, false, 0.0},
                 {10.0, 0.0, true, 10.15},
                 {10.0, 0.5, true, 9.65},
                 {2.0, 0.0, false, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.stream).arg(c.offset).arg(c.kok).toStdString());
        playWithLyrics();
        Theme->SetLyricsOffset(c.offset);
        KokLyrics = c.kok;
        advance(c.stream);
        PositionTimerProc();
        // The window must receive the unshifted position; only the value it writes back to
        // CurrentPosition carries the shift.
        EXPECT_NEAR(form<Lyric>().ReceivedPosition(), c.stream, 0.001);
        EXPECT_NEAR(CurrentPosition, c.shown, 0.001);
    }
}

TEST_F(PositionClockTest, WithoutLyricsTheRawPositionStays) {
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    ASSERT_EQ(Syllables.UpperBound(), 0);
    // If the offset were applied without lyrics, the position below would be 2.5 instead of 3.0.
    Theme->SetLyricsOffset(0.5);
    const int updates = form<Lyric>().Updates();
    advance(3);
    PositionTimerProc();
    EXPECT_NEAR(CurrentPosition, 3.0, 0.001);
    EXPECT_EQ(form<Lyric>().Updates(), updates);
}

TEST_F(PositionClockTest, PausedPositionHoldsAndTheWindowIsStillAsked) {
    playWithLyrics();
    advance(1);
    PauseSong();
    PositionTimerProc();
    const double first = CurrentPosition;
    const int updates = form<Lyric>().Updates();
    // The output runs on for a second while the song is paused, which must not move the position.
    advance(1);
    PositionTimerProc();
    EXPECT_EQ(CurrentPosition, first);
    EXPECT_EQ(form<Lyric>().Updates(), updates + 1);
}

TEST_F(PositionClockTest, AFailedPositionQueryStoresZero) {
    // Starting from 7 proves that the zero comes from the tick and not from an earlier state.
    CurrentPosition = 7;
    Stream = 0xDEAD; // no such stream
    PositionTimerProc();
    Stream = 0;
    EXPECT_EQ(CurrentPosition, 0.0);
}

TEST_F(PositionClockTest, MidiSongsTakeTheMidiPlayersTime) {
    const QString midi = testData("midi/04-FrereJacques.mid");
    CANTEREL_REQUIRE_TESTDATA(midi);
    ASSERT_TRUE(OpenName(midi, false));
    PauseSong();
    // The argument is a fraction of the song. It equals the same fraction of the time only because
    // the tempo never changes; pausing first keeps the position from running on.
    UseMidiPlayer().SetMidiPosition(0.5); // half of the song, which keeps one tempo
    Stream = 0xDEAD; // a stream handle left over does not count in MIDI mode
    PositionTimerProc();
    Stream = 0;
    EXPECT_DOUBLE_EQ(CurrentPosition, UseMidiPlayer().MidiTime());
    EXPECT_NEAR(CurrentPosition, SongLength / 2, 0.01);
}

TEST_F(PositionClockTest, TicksRunOnTheEventLoop) {
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    advance(1.5);
    QEventLoop loop;
    // 50 ms leaves room for several 10 ms ticks. The manual output stands still meanwhile, so the
    // position stays at 1.5.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_NEAR(CurrentPosition, 1.5, 0.001);
    // Starting a clock that already runs must reuse the one timer owned by the player, hence the
    // count of one below.
    StartPositionClock();
    StartPositionClock();
    const QList<QTimer*> clocks = form<Player>().findChildren<QTimer*>("PositionClock");
    ASSERT_EQ(clocks.size(), 1);
    EXPECT_TRUE(clocks[0]->isActive());
    EXPECT_EQ(clocks[0]->interval(), 10);
    EXPECT_EQ(clocks[0]->timerType(), Qt::PreciseTimer);
}

TEST_F(PositionClockTest, SyllablesBecomeCurrentOneTickAfterTheirTime) {
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    for (const double time : {1.0, 2.0}) {
        Syllable syllable;
        syllable.Text = "la ";
        syllable.Time = time;
        Syllables.Append(syllable);
    }
    const struct {
        double advance;
        // The advances add up to 0.5, 1.1, 1.6, 2.1 and 5.1 s. Index 0 means that no syllable is
        // due yet, and the last one stays current after its time.
        int current;
    } steps[] = {{0.5, 0}, {0.6, 1}, {0.5, 1}, {0.5, 2}, {3.0, 2}};
    for (const auto& step : steps) {
        advance(step.advance);
        PositionTimerProc();
        EXPECT_EQ(CurrentSyllable, step.current) << CurrentPosition;
    }
}

} // namespace
} // namespace canterel::test
