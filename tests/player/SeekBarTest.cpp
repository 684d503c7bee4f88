// The seek bar is the song's time: a click on its track, or a drag of its thumb, takes the song
// to the time under the host's hand, whatever kind of song plays (MIDI songs whose tempo
// changes, KAR songs, audio) and from the first moment of a new song on. The host's hand comes
// as mouse events on the player's bar; the song's time passes on the manual device and the
// player's timer ticks by hand, so that every moment is certain.
#include "PlayerFixture.h"
#include "core/TimeHelpers.h"
#include "player/MySlider.h"
#include "player/SongList.h"
#include "player/TimeNumbers.h"
#include "support/TestData.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <vector>

namespace canterel::test {
namespace {

namespace audio = platform::audio;

// What the host may land on: within this of the time clicked.
constexpr double Landing = 0.1;

class SeekBarTest : public PlayerFixture {
protected:
    // The song to play from the shared media: the MP3 is copied alone, away from the graphics
    // beside it, so that it plays as an audio song.
    QString songFile(const char* relative) {
        const QString source = testData(QString::fromLatin1(relative));
        if (!source.endsWith(QLatin1String(".mp3"))) return source;
        const QString copy = dir_.filePath(QStringLiteral("alone.mp3"));
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(source, copy));
        }
        return copy;
    }

    // The open song's length in seconds, as the bar counts it.
    static double length() {
        if (MidiMode) return SongLength;
        return audio::BytesToSeconds(Stream, audio::ChannelLength(Stream));
    }
    // Song seconds pass on the manual device, and the position clock reads them.
    static void play(double seconds) {
        audio::AdvanceOutput(static_cast<int>(seconds * audio::OutputRate));
        PositionTimerProc();
    }
    static MySlider& bar() { return player().Progress(); }
    static QWidget& thumb() { return *bar().findChild<QWidget*>(QStringLiteral("THUMB")); }

    SongRows rows_;
    ScopedSongList scopedRows_{rows_};
};

const char* const Songs[] = {
    "midi/lindaamiga.mid",      // its tempo changes all along
    "midi/mozart_aveverum.mid", // one tempo
    "kar/Negra_Sombra.kar",     // a KAR song whose tempo changes
    "cdg/Weatherly - Danny Boy.mp3",
};

// Clicks on the bar's track, away from the thumb, where a host clicked on a song of 1:50 whose
// tempo changes: the song goes to the time clicked, the clock shows it, and the thumb stays
// where it was clicked as the song plays on.
TEST_F(SeekBarTest, AClickOnTheTrackTakesTheSongToTheTimeClicked) {
    for (const char* relative : Songs) {
        SCOPED_TRACE(relative);
        const QString path = songFile(relative);
        CANTEREL_REQUIRE_TESTDATA(path);
        ASSERT_TRUE(OpenName(path, true));
        ASSERT_EQ(PlayState, StatePlaying);
        play(1.0);
        player().mmTimerTick();
        const double seconds = length();
        ASSERT_GT(seconds, 30);
        for (const double share : {0.5, 0.8, 0.3, 0.97}) {
            SCOPED_TRACE(share);
            const QPoint at(static_cast<int>(std::lround(share * bar().width())), 4);
            ASSERT_EQ(bar().childAt(at), nullptr) << "the click is on the track, not the thumb";
            QTest::mouseClick(&bar(), Qt::LeftButton, Qt::NoModifier, at);
            const double clicked = double(at.x()) / bar().width() * seconds;
            EXPECT_NEAR(CurrentPosition, clicked, Landing);
            EXPECT_EQ(player().NUMS().Number(), FormatTime(CurrentPosition));
            // The song plays on from there: the clock and the thumb follow it, and the thumb
            // stays under the place clicked.
            play(0.5);
            player().mmTimerTick();
            EXPECT_NEAR(CurrentPosition, clicked + 0.5, Landing);
            EXPECT_NEAR(bar().value(), (clicked + 0.5) / seconds, Landing / seconds);
        }
        CloseSong();
    }
}

// A drag of the thumb begun in the first moments of a song the playlist has just reached lands
// where the host lets it go, however long it is held (across a tick of the player's timer too);
// so does a click on the track.
TEST_F(SeekBarTest, ADragBegunAsANewSongStartsLandsWhereItIsLetGo) {
    const QString first = song(QStringLiteral("three seconds.wav"), 3);
    const struct {
        double begun;    // seconds into the new song
        bool acrossTick; // the player's timer ticks while the thumb is held
        bool click;      // a click on the track, not a drag
    } holds[] = {{0.1, false, false}, {0.2, true, false}, {0.3, false, false},
                 {0.3, true, false},  {0.1, false, true}};
    Theme->SetAutoPlay(true);
    for (const char* relative : Songs) {
        const QString next = songFile(relative);
        CANTEREL_REQUIRE_TESTDATA(next);
        rows_.paths = {first, next};
        for (const auto& hold : holds) {
            SCOPED_TRACE(std::string(relative) + (hold.click ? " clicked at " : " held from ") +
                         std::to_string(hold.begun) +
                         (hold.acrossTick ? " s across a tick" : " s"));
            ASSERT_TRUE(OpenName(first, true));
            CurrentIndex = 0;
            // The first song ends at a tick of the player's timer; the next one starts.
            play(3.1);
            player().mmTimerTick();
            ASSERT_EQ(CurrentFile, next);
            play(hold.begun);
            double letGo = 0;
            if (hold.click) {
                const QPoint at(100, 4);
                ASSERT_EQ(bar().childAt(at), nullptr);
                QTest::mouseClick(&bar(), Qt::LeftButton, Qt::NoModifier, at);
                letGo = double(at.x()) / bar().width() * length();
            } else {
                QTest::mousePress(&thumb(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
                QTest::mouseMove(&thumb(), QPoint(60, 4));
                if (hold.acrossTick) {
                    play(0.5);
                    player().mmTimerTick();
                }
                QTest::mouseMove(&thumb(), QPoint(40, 4));
                QTest::mouseRelease(&thumb(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 4));
                letGo = double(bar().value()) * length();
            }
            ASSERT_GT(letGo, 10) << "the thumb was dragged well into the song";
            EXPECT_NEAR(CurrentPosition, letGo, Landing);
            play(0.5);
            player().mmTimerTick();
            EXPECT_NEAR(CurrentPosition, letGo + 0.5, Landing);
            CloseSong();
        }
    }
}

} // namespace
} // namespace canterel::test
