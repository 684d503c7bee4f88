// A CD+G song played the program's way on the manual audio device, with the replay on a clock
// that follows the device: the screen the window shows is the decoder's frame for the audio
// position, at any tempo, after seeks forward and back, and the window's transport keys.
#include "TransportFixture.h"

#include "core/TimeHelpers.h"
#include "display/CdgTestFiles.h"
#include "engine/AudioPosition.h"
#include "player/TimeNumbers.h"
#include "support/TestData.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace canterel::test {
namespace {

class CdgPlaybackTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        const QString mp3 = testData("cdg/Weatherly - Danny Boy.mp3");
        if (mp3.isEmpty()) return;
        open(mp3);
    }

    void open(const QString& mp3) {
        ASSERT_TRUE(OpenName(mp3, false));
        ASSERT_TRUE(CdgMode);
        CDG& window = form<CDG>();
        window.SetClock([this] { return now_; });
        window.resize(600, 469);
    }

    // The song's audio beside the first `seconds` of its graphics, in `folder`.
    QString songWithGraphicsTo(const QTemporaryDir& folder, int seconds) {
        const QString song = folder.filePath(QStringLiteral("Short graphics.mp3"));
        QFile cdg(testData("cdg/Weatherly - Danny Boy.cdg"));
        QFile shortCdg(folder.filePath(QStringLiteral("Short graphics.cdg")));
        const bool made = QFile::copy(testData("cdg/Weatherly - Danny Boy.mp3"), song) &&
                          cdg.open(QIODevice::ReadOnly) && shortCdg.open(QIODevice::WriteOnly) &&
                          shortCdg.write(cdg.read(qint64(seconds) * CdgPacketsPerSecond * 24)) ==
                              qint64(seconds) * CdgPacketsPerSecond * 24;
        return made ? song : QString();
    }

    // The device plays `seconds` of output in 10 ms steps; the clock keeps pace and the replay
    // ticks after each step.
    void playFor(double seconds) {
        for (int step = 0; step < qRound(seconds * 100); ++step) {
            advance(0.01);
            now_ += 10;
            form<CDG>().Replay().Tick();
        }
    }

    // The screen the decoder draws from the song's first `packets` packets, at the window's
    // scale of 2.
    QImage decoderFrame(std::int32_t packets) {
        CdgScreenPicture picture;
        picture.SetGeometry(2, 2, 600, 432, 0);
        CdgScreen screen(picture);
        screen.ClearScreen();
        const auto& all = form<CDG>().Packets().CdgPackets;
        for (std::int32_t p = 0; p < packets; ++p)
            screen.Execute(all[static_cast<size_t>(p)], true);
        return picture.Image();
    }

    void expectDecoderFrame() {
        const QImage shown = form<CDG>().ScreenImage();
        ASSERT_EQ(shown.size(), QSize(600, 432));
        const std::int32_t packet = form<CDG>().CurrentPacket();
        EXPECT_TRUE(shown == decoderFrame(packet).convertToFormat(shown.format()))
            << "at packet " << packet;
    }

    void press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form<CDG>(), &event);
    }

    std::int64_t now_ = 0;
};

TEST_F(CdgPlaybackTest, TheShownFrameIsTheDecodersFrameAtTheAudioPosition) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    PlaySong();
    ASSERT_EQ(form<CDG>().ReplayState(), "play");
    playFor(20);
    const double heard = GetAudioPosition();
    EXPECT_NEAR(heard, 20, 0.05);
    EXPECT_NEAR(form<CDG>().CurrentPacket() - 1, heard * CdgPacketsPerSecond, 2);
    EXPECT_FALSE(form<CDG>().bPic()->isVisible());
    expectDecoderFrame();
}

TEST_F(CdgPlaybackTest, GraphicsFollowTheAudioAtATempoOf125) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    PlaySong();
    ASSERT_TRUE(audio::SetTempo(Stream, 125));
    playFor(8);
    const double heard = GetAudioPosition();
    EXPECT_NEAR(heard, 10, 0.1);
    EXPECT_NEAR(form<CDG>().CurrentPacket() - 1, heard * CdgPacketsPerSecond, 8);
}

TEST_F(CdgPlaybackTest, SeeksMoveGraphicsAndAudioTogether) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    PlaySong();
    playFor(2);
    const float length = Bytes2Seconds(Stream, StreamLength());
    for (const double progress : {0.5, 0.1, 0.8, 0.0}) {
        SCOPED_TRACE(progress);
        const CdgTimeIndexEntry entry =
            form<CDG>().Replay().EntryAtOrAfter(static_cast<float>(qRound(progress * length * 1000) / 1000.0)).value();
        form<CDG>().MoveCDG(progress);
        EXPECT_EQ(form<CDG>().ReplayState(), "play");
        EXPECT_NEAR(GetAudioPosition(), entry.Time, 0.01);
        EXPECT_EQ(form<Player>().NUMS().Number(), FormatTime(progress * length));
        EXPECT_GE(form<CDG>().CurrentPacket(), entry.Packet);
        expectDecoderFrame();
        playFor(1);
        expectDecoderFrame();
    }
}

TEST_F(CdgPlaybackTest, ASeekBeforePlayStartsTheSongOnAnUncoveredScreen) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    ASSERT_TRUE(form<CDG>().bPic()->isVisible());
    form<CDG>().MoveCDG(0.7);
    EXPECT_EQ(form<CDG>().ReplayState(), "play");
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_FALSE(form<CDG>().bPic()->isVisible());
    playFor(1);
    expectDecoderFrame();
}

TEST_F(CdgPlaybackTest, APausedReplayStaysPausedAfterASeek) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    PlaySong();
    playFor(1);
    PauseSong();
    form<CDG>().MoveCDG(0.3);
    EXPECT_EQ(form<CDG>().ReplayState(), "pause");
    EXPECT_FALSE(audio::ChannelPlaying(Stream));
    const std::int32_t packet = form<CDG>().CurrentPacket();
    playFor(1);
    EXPECT_EQ(form<CDG>().CurrentPacket(), packet);
    EXPECT_NEAR(GetAudioPosition() * CdgPacketsPerSecond, packet, 10);
}

// The time display keeps its style through a seek: what is left of the song's 218.6 s after
// 0.2 of it, playing or paused.
TEST_F(CdgPlaybackTest, ASeekShowsTheTimeInTheDisplaysStyle) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    TimeNumbers& time = form<Player>().NUMS();
    time.SetStyle(RemainingStyle);
    PlaySong();
    playFor(1);
    form<CDG>().MoveCDG(0.2);
    EXPECT_EQ(time.Number(), "02:54");
    PauseSong();
    time.SetNumber(QStringLiteral("00:00"));
    form<CDG>().MoveCDG(0.2);
    EXPECT_EQ(form<CDG>().ReplayState(), "pause");
    EXPECT_EQ(time.Number(), "02:54");
    PositionTimerProc(); // the clocks go on while paused
    form<Player>().mmTimerTick();
    EXPECT_EQ(time.Number(), "02:54");
    time.SetStyle(ElapsedStyle);
    form<CDG>().MoveCDG(0.2);
    EXPECT_EQ(time.Number(), "00:43");
}

// Graphics that end at 60 s of a 218 s song: a seek to 200 s, playing or paused, puts the audio
// at 200 s and the screen as the last packet leaves it, and the song plays on from there.
TEST_F(CdgPlaybackTest, ASeekPastTheLastGraphicsPlaysOnFromWhereItWasAsked) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    QTemporaryDir folder;
    const QString song = songWithGraphicsTo(folder, 60);
    ASSERT_FALSE(song.isEmpty());
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        open(song);
        const std::int32_t end = static_cast<std::int32_t>(form<CDG>().Packets().CdgPackets.size());
        ASSERT_EQ(end, 18001);
        PlaySong();
        playFor(1);
        if (paused) PauseSong();
        const float length = Bytes2Seconds(Stream, StreamLength());
        ASSERT_GT(length, 218);
        form<CDG>().MoveCDG(200 / length);
        EXPECT_EQ(form<CDG>().ReplayState(), paused ? "pause" : "play");
        EXPECT_NEAR(GetAudioPosition(), 200, 0.01);
        EXPECT_EQ(form<Player>().NUMS().Number(), "03:20");
        EXPECT_EQ(form<CDG>().CurrentPacket(), end);
        expectDecoderFrame();
        if (paused) PlaySong();
        playFor(1.5);
        PositionTimerProc();
        form<Player>().mmTimerTick();
        EXPECT_NEAR(GetAudioPosition(), 201.5, 0.05);
        EXPECT_EQ(form<Player>().NUMS().Number(), "03:21");
        EXPECT_EQ(form<CDG>().CurrentPacket(), end);
        expectDecoderFrame();
    }
}

// A 10 s song with 30 s of graphics: a screen set up at 0 s and the next graphics at `next`
// seconds, nothing between. A seek to 3 s lands on them when the song reaches them; when they
// are due after the audio's end, it lands at 3 s on the screen set up at 0 s. Either way the
// screen keeps step with the audio as the song plays on.
TEST_F(CdgPlaybackTest, ASeekLandsOnTheNextGraphicsOnlyWhenTheSongReachesThem) {
    const QString mp3 = testData("mp3/empty_10sec.mp3");
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const struct {
        const char* what;
        int next;
        double landing;
    } cases[] = {{"next graphics within the song", 5, 5},
                 {"next graphics past the audio's end", 20, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString song = folder.filePath(QStringLiteral("Sparse graphics.mp3"));
        ASSERT_TRUE(QFile::copy(mp3, song));
        std::vector<CdgPacket> packets(30 * CdgPacketsPerSecond);
        packets[0] = graphics(LoadColorTableLow, {0, 0, 0x3F, 0x3F, 0x0C, 0x30, 0x30, 0x0F});
        packets[1] = graphics(MemoryPresetInstruction, {1, 0});
        packets[2] = graphics(BorderPresetInstruction, {2});
        packets[size_t(c.next * CdgPacketsPerSecond)] =
            graphics(TileBlockNormal, {0, 3, 5, 10, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15,
                                       0x2A, 0x15, 0x2A, 0x15});
        QFile cdg(folder.filePath(QStringLiteral("Sparse graphics.cdg")));
        ASSERT_TRUE(cdg.open(QIODevice::WriteOnly));
        for (const CdgPacket& packet : packets)
            ASSERT_EQ(cdg.write(reinterpret_cast<const char*>(packet.bytes.data()), 24), 24);
        cdg.close();

        open(song);
        PlaySong();
        playFor(1);
        const float length = Bytes2Seconds(Stream, StreamLength());
        ASSERT_GT(length, 10);
        ASSERT_LT(length, 11);
        form<CDG>().MoveCDG(3 / length);
        EXPECT_NEAR(GetAudioPosition(), c.landing, 0.01);
        EXPECT_EQ(form<CDG>().CurrentPacket(), c.landing * CdgPacketsPerSecond + 1);
        EXPECT_EQ(form<Player>().NUMS().Number(), "00:03");
        expectDecoderFrame();
        playFor(2);
        EXPECT_NEAR(form<CDG>().CurrentPacket() - 1, GetAudioPosition() * CdgPacketsPerSecond, 2);
        expectDecoderFrame();
    }
}

TEST_F(CdgPlaybackTest, TransportKeysActOnlyWhereTheyChangeTheState) {
    CANTEREL_REQUIRE_TESTDATA(testData("cdg/Weatherly - Danny Boy.mp3"));
    press(Qt::Key_X);
    EXPECT_EQ(form<CDG>().ReplayState(), "play");
    EXPECT_EQ(PlayState, StatePlaying);
    press(Qt::Key_C);
    EXPECT_EQ(form<CDG>().ReplayState(), "pause");
    EXPECT_EQ(PlayState, StatePaused);
    press(Qt::Key_C);
    EXPECT_EQ(PlayState, StatePaused);
    press(Qt::Key_X);
    EXPECT_EQ(form<CDG>().ReplayState(), "play");
    press(Qt::Key_V);
    EXPECT_EQ(form<CDG>().ReplayState(), "stop");
    EXPECT_FALSE(CdgMode);
    EXPECT_EQ(Stream, 0u);
    press(Qt::Key_V); // stopped already: nothing
    EXPECT_EQ(PlayState, StateStopped);
}

} // namespace
} // namespace canterel::test
