// Seeks into the last moments of songs of every kind (CD+G too), hundreds of them, as a host
// clicks the seek bar near the end of a song (once, or twice in a row): every song ends and the
// playlist goes on to the next. It runs in real time on the null device, however busy the machine is:
// it waits for each end with a limit far above what an end takes. A seek begun as one song ends
// and let go in the next stays with the song it was begun in.
#include "PlayerFixture.h"
#include "platform/audio/AudioEngine.h"
#include "player/MySlider.h"
#include "player/SongList.h"
#include "support/TestData.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace canterel::test {
namespace {

// The player's timer ticks more often than its 500 ms, so that the test spends its time on
// seeks, not on waiting for ticks; what a tick does is unchanged.
constexpr int TickMs = 50;
// An end takes the rest of the song and a tick: far less than this.
constexpr int EndLimitMs = 20000;
// The player's timer held back, for a test that ticks it by hand.
constexpr int HeldTickMs = 3600 * 1000;

class SongEndStressTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(platform::audio::OpenOutput(platform::audio::OutputChoice::Null));
        Theme->SetAutoPlay(true);
        player().mmTimer()->setInterval(TickMs);
    }

    // The open song's length in seconds, as the player's seek bar counts it.
    static double length() {
        if (MidiMode) return SongLength;
        namespace audio = platform::audio;
        return audio::BytesToSeconds(Stream, audio::ChannelLength(Stream));
    }

    // A click on the seek bar `before` seconds before the end.
    static void seekBeforeTheEnd(double before) {
        const double seconds = length();
        player().Progress().SetValue(std::max(0.0, seconds - before) / seconds);
    }

    // The seek bar's thumb, pressed and moved by the host's hand.
    static QWidget& thumb() {
        return *player().Progress().findChild<QWidget*>(QStringLiteral("THUMB"));
    }
    static void mouse(QEvent::Type type, double x, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, 3), thumb().mapToGlobal(QPointF(x, 3)), Qt::LeftButton,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(&thumb(), &event);
    }

    SongRows rows_;
    ScopedSongList scopedRows_{rows_};
    QTemporaryDir dir_;
};

TEST_F(SongEndStressTest, EverySongSoughtToItsLastMomentsEndsAndThePlaylistGoesOn) {
    const QString wav = dir_.filePath(QStringLiteral("two seconds.wav"));
    ASSERT_TRUE(WriteSilentWav(wav, 2));
    for (const char* song : {"mp3/xing.mp3", "ogg/empty.ogg", "midi/test.mid",
                             "mp3/silence-44-s-mpeg2.mp3", "kar/test-karaoke-kar.mid"}) {
        rows_.paths.push_back(testData(QString::fromLatin1(song)));
        CANTEREL_REQUIRE_TESTDATA(rows_.paths.back());
    }
    rows_.paths.insert(rows_.paths.begin() + 2, wav);
    // A CD+G song: a short MP3 with the graphics of another song beside it.
    const QString graphics = dir_.filePath(QStringLiteral("graphics.mp3"));
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("mp3/xing.mp3")), graphics));
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("cdg/sample_project_04.cdg")),
                            dir_.filePath(QStringLiteral("graphics.cdg"))));
    rows_.paths.push_back(graphics);
    ASSERT_TRUE(OpenName(rows_.paths[0], true));
    CurrentIndex = 0;

    std::mt19937 random(66);
    // From 1 ms to 500 ms before the end, as many in each tenfold span.
    std::uniform_real_distribution<double> logBefore(std::log(0.001), std::log(0.5));
    std::uniform_int_distribution<int> secondClick(0, 3); // a second click one time in four
    std::uniform_int_distribution<int> gapMs(0, 400);
    constexpr int Seeks = 240;
    for (int seek = 0; seek < Seeks; ++seek) {
        const QString playing = CurrentFile;
        const int row = CurrentIndex;
        const double first = std::exp(logBefore(random));
        seekBeforeTheEnd(first);
        double second = -1;
        if (secondClick(random) == 0) {
            second = std::exp(logBefore(random));
            const int gap = gapMs(random);
            // The song may end meanwhile: the second click then goes to nothing.
            static_cast<void>(QTest::qWaitFor([&] { return CurrentFile != playing; }, gap));
            if (CurrentFile == playing) seekBeforeTheEnd(second);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentFile != playing && !CurrentFile.isEmpty(); },
                                    EndLimitMs))
            << "seek " << seek << ": row " << row << " (" << playing.toStdString() << ") sought to "
            << first << " s before its end" << (second >= 0 ? ", then to " : "")
            << (second >= 0 ? std::to_string(second) + " s" : "") << ", stands at "
            << CurrentPosition << " s of " << length() << " s, play state " << PlayState
            << (platform::audio::ChannelPlaying(Stream) ? ", the stream plays" : ", the stream stands");
        EXPECT_EQ(CurrentIndex, (row + 1) % int(rows_.paths.size())) << "seek " << seek;
        EXPECT_EQ(PlayState, StatePlaying) << "seek " << seek;
    }
}

// A seek belongs to the song it was begun in, however the host's hand and the change of song
// interleave: the thumb taken in a song's last moments and let go once the next song has begun,
// moved meanwhile or not, also before the next song's first tick.
// Between the songs lie a short song, a row whose file is gone and a damaged one. The next song
// goes on from its start, whatever kind of song either is, and ends only when it is over.
TEST_F(SongEndStressTest, ASeekMadeInASongThatEndsIsNotTheNextSongs) {
    const QString wav = dir_.filePath(QStringLiteral("four seconds.wav"));
    ASSERT_TRUE(WriteSilentWav(wav, 4));
    const QString gone = dir_.filePath(QStringLiteral("gone.mp3"));
    const QString damaged = dir_.filePath(QStringLiteral("damaged.mp3"));
    QFile bytes(damaged);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    ASSERT_EQ(bytes.write(QByteArray(5000, '\x5A')), 5000);
    bytes.close();
    rows_.paths = {testData("kar/twinkle.kar"),         testData("ogg/bell.oga"), // 0.14 s
                   testData("ogg/multipage-setup.ogg"), gone,
                   testData("mp3/empty_10sec.mp3"),     damaged,
                   testData("midi/test.mid"),           wav};
    for (const QString& path : rows_.paths)
        CANTEREL_REQUIRE_TESTDATA(path);
    // The rows a song plays on: the others are passed over, or over before a tick.
    const std::vector<int> played = {0, 2, 4, 6, 7};
    enum class Hand { HeldAcross, LetGoBeforeTick };
    for (const Hand hand : {Hand::HeldAcross, Hand::LetGoBeforeTick}) {
        SCOPED_TRACE(hand == Hand::HeldAcross ? "the thumb held across the change"
                                              : "the thumb let go before the new song's tick");
        // The thumb let go before the new song's first tick: the player's timer then ticks by
        // hand, so that nothing runs between the change and the release.
        const bool byHand = hand == Hand::LetGoBeforeTick;
        player().mmTimer()->setInterval(byHand ? HeldTickMs : TickMs);
        // Waits for `done`; by hand, a tick ends each wait.
        const auto waitFor = [byHand](const std::function<bool()>& done) {
            if (!byHand) return QTest::qWaitFor(done, EndLimitMs);
            const QDeadlineTimer limit(EndLimitMs);
            while (!done()) {
                if (limit.hasExpired()) return false;
                QTest::qWait(TickMs);
                player().mmTimerTick();
            }
            return true;
        };
        ASSERT_TRUE(OpenName(rows_.paths[0], true));
        CurrentIndex = 0;
        for (size_t step = 0; step + 1 < played.size(); ++step) {
            const QString& song = rows_.paths[size_t(played[step])];
            const QString& next = rows_.paths[size_t(played[step + 1])];
            SCOPED_TRACE(song.toStdString());
            ASSERT_EQ(CurrentFile.toStdString(), song.toStdString());
            seekBeforeTheEnd(0.3);
            // The thumb stands at the bar's end; the hand that holds it moves a pixel or two, or
            // only lets it go.
            mouse(QEvent::MouseButtonPress, 4, Qt::LeftButton);
            if (hand == Hand::HeldAcross) mouse(QEvent::MouseMove, 3, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return CurrentFile == next; }));
            if (hand == Hand::HeldAcross) mouse(QEvent::MouseMove, 3, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, 3, Qt::NoButton);
            // A few ticks of the player's timer: the song plays on from its start.
            for (int tick = 0; tick < 4; ++tick) {
                QTest::qWait(TickMs);
                if (byHand) player().mmTimerTick();
            }
            ASSERT_EQ(CurrentFile.toStdString(), next.toStdString());
            EXPECT_EQ(PlayState, StatePlaying);
            EXPECT_LT(CurrentPosition, 1.5);
            EXPECT_LT(player().Progress().value(), 0.5f);
        }
        CloseSong();
    }
}

} // namespace
} // namespace canterel::test
