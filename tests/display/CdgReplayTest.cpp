// The CD+G replay on a fake clock and a fake audio position: the due packet, pause and resume,
// stop, the end of the packets, the cover, and graphics that follow the audio at any tempo.
#include "display/CdgReplay.h"

#include "CdgTestFiles.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::graphics;
using test::makeFile;

class FakeHost : public CdgReplayHost {
public:
    std::int64_t NowMs() override { return now; }
    std::optional<double> AudioPosition() override { return audio; }
    void StartAudio() override { ++audioStarts; }
    void HideCover() override { ++coverHides; }
    void ScreenChanged() override { ++screenChanges; }
    void ArmTimer(std::int64_t delayMs) override { armed = delayMs; }
    void LogInformation(const QString& text) override { log << text; }

    std::int64_t now = 0;
    std::optional<double> audio;
    int audioStarts = 0;
    int coverHides = 0;
    int screenChanges = 0;
    std::int64_t armed = -2; // never armed
    QStringList log;
};

// A tile block at every packet from `from` to `to`.
std::vector<std::pair<int, CdgPacket>> tilesEverywhere(int from, int to) {
    std::vector<std::pair<int, CdgPacket>> packets;
    for (int i = from; i <= to; ++i)
        packets.emplace_back(i, test::graphics(TileBlockNormal));
    return packets;
}

class CdgReplayTest : public ::testing::Test {
protected:
    void use(CdgPacketFile file) {
        file_ = std::move(file);
        replay_.emplace(file_, screen_, host_);
    }
    CdgReplay& replay() { return *replay_; }

    FakeHost host_;
    CdgPacketFile file_;
    CdgScreenPicture picture_;
    CdgScreen screen_{picture_};
    std::optional<CdgReplay> replay_;
};

TEST_F(CdgReplayTest, FirstPlayStartsTheClockAtPacketZeroNow) {
    use(makeFile(100, tilesEverywhere(0, 99)));
    host_.now = 123456;
    replay().Play();
    EXPECT_EQ(replay().ClockOrigin(), 123456);
    EXPECT_EQ(replay().ReplayState(), ReplayPlay);
    EXPECT_EQ(host_.audioStarts, 1);
    EXPECT_EQ(replay().CurrentPacket(), 1); // packet 0 at once
    EXPECT_EQ(host_.armed, 4);              // packet 1 is due 3.33 ms later
}

TEST_F(CdgReplayTest, PlayFromPacket3000SetsTheOrigin10SecondsBack) {
    use(makeFile(4000, tilesEverywhere(2990, 3010)));
    replay().SetCurrentPacket(3000);
    host_.now = 50000;
    replay().Play();
    EXPECT_EQ(replay().ClockOrigin(), 40000);
    EXPECT_EQ(replay().CurrentPacket(), 3001);
    EXPECT_EQ(host_.armed, 4);
    host_.now += 3;
    replay().Tick();
    EXPECT_EQ(replay().CurrentPacket(), 3001) << "3001 is due at 3.33 ms, not before";
    host_.now += 1;
    replay().Tick();
    EXPECT_EQ(replay().CurrentPacket(), 3002);
}

TEST_F(CdgReplayTest, PauseHoldsAtTheNextPacketAndResumeMakesItDueAtOnce) {
    use(makeFile(1000, tilesEverywhere(0, 999)));
    replay().Play();
    host_.now = 1667; // packet 500 is due at 1666.7 ms
    replay().Tick();
    EXPECT_EQ(replay().CurrentPacket(), 501);
    replay().Pause();
    EXPECT_EQ(replay().ReplayState(), ReplayPause);
    EXPECT_EQ(host_.armed, -1);
    host_.now = 90000;
    replay().Tick(); // a late tick of a paused replay does nothing
    EXPECT_EQ(replay().CurrentPacket(), 501);

    replay().Play();
    EXPECT_EQ(replay().ClockOrigin(), 90000 - 1670);
    EXPECT_EQ(replay().CurrentPacket(), 502) << "packet 501 is applied at once";
}

TEST_F(CdgReplayTest, StopGoesBackToTheStart) {
    use(makeFile(100, tilesEverywhere(0, 99)));
    replay().Play();
    host_.now = 100;
    replay().Tick();
    replay().Stop();
    EXPECT_EQ(replay().CurrentPacket(), 0);
    EXPECT_EQ(replay().ReplayState(), ReplayStop);
    EXPECT_EQ(host_.armed, -1);
}

TEST_F(CdgReplayTest, RunningPastTheLastPacketFinishesButKeepsPlaying) {
    use(makeFile(30, {{0, graphics(TileBlockNormal)}, {10, graphics(TileBlockNormal)}}));
    replay().Play();
    EXPECT_FALSE(replay().PlayFinished());
    EXPECT_EQ(host_.armed, 34) << "the timer sleeps through the packets without graphics";
    host_.now = 100; // packet 30, the last one, is due at 100 ms
    replay().Tick();
    EXPECT_TRUE(replay().PlayFinished());
    EXPECT_EQ(replay().ReplayState(), ReplayPlay);
    EXPECT_EQ(host_.armed, -1);

    replay().Play(); // already past the end: finished at once
    EXPECT_TRUE(replay().PlayFinished());
}

TEST_F(CdgReplayTest, TheFirstBorderPresetOfEveryPlayHidesTheCover) {
    use(makeFile(100, {{0, graphics(BorderPresetInstruction, {0x25})}, {1, graphics(BorderPresetInstruction)}, {50, graphics(BorderPresetInstruction)}}));
    replay().Play();
    EXPECT_EQ(host_.coverHides, 1);
    host_.now = 4;
    replay().Tick();
    EXPECT_EQ(host_.coverHides, 1);
    replay().Pause();
    replay().Play();
    host_.now += 200;
    replay().Tick();
    EXPECT_EQ(host_.coverHides, 2);
}

TEST_F(CdgReplayTest, AMachineThatWasBusyCatchesUpInOneGo) {
    use(makeFile(3000, tilesEverywhere(0, 2999)));
    replay().Play();
    host_.now = 5000; // nothing ran for five seconds
    replay().Tick();
    EXPECT_EQ(replay().CurrentPacket(), 1501);
}

// The audio plays at `tempo` (its position advances tempo x the clock) and updates its
// position in blocks of 1024 frames, as the engine does; the replay ticks when its timer says.
void playAlongAudio(CdgReplay& replay, FakeHost& host, double tempo, double seconds) {
    constexpr double blockSeconds = 1024.0 / 44100;
    double heard = 0;
    double nextBlock = 0;
    host.audio = 0.0;
    replay.Play();
    for (std::int64_t ms = 0; ms <= static_cast<std::int64_t>(seconds * 1000); ++ms) {
        host.now = ms;
        heard = tempo * ms / 1000.0;
        if (ms / 1000.0 >= nextBlock) {
            host.audio = heard;
            nextBlock += blockSeconds;
        }
        replay.Tick();
    }
}

TEST_F(CdgReplayTest, GraphicsFollowTheAudioAtAnyTempo) {
    for (const double tempo : {1.0, 1.25, 0.8}) {
        SCOPED_TRACE(tempo);
        use(makeFile(90000, tilesEverywhere(0, 89999)));
        host_ = FakeHost{};
        playAlongAudio(replay(), host_, tempo, 60);
        const double heard = tempo * 60;
        // Within one audio block (23 ms, 7 packets) of the audio, wherever the tempo puts it.
        EXPECT_NEAR(replay().CurrentPacket() - 1, heard * CdgPacketsPerSecond, 8);
    }
}

TEST_F(CdgReplayTest, AudioThatStallsHoldsTheGraphics) {
    use(makeFile(9000, tilesEverywhere(0, 8999)));
    host_.audio = 10.0;
    replay().Play();
    EXPECT_EQ(replay().CurrentPacket(), 3001);
    host_.now = 2000; // two seconds with no new audio position
    replay().Tick();
    EXPECT_LE(replay().CurrentPacket(), 3031) << "at most 100 ms past the audio";
}

TEST_F(CdgReplayTest, WhenTheAudioEndsTheClockGoesOn) {
    use(makeFile(9000, tilesEverywhere(0, 8999)));
    host_.audio = 1.0;
    replay().Play();
    host_.now = 10;
    host_.audio.reset(); // the audio reached its end
    replay().Tick();
    host_.now = 1010;
    replay().Tick();
    EXPECT_NEAR(replay().CurrentPacket(), 604, 1);
}

} // namespace
} // namespace canterel
