// Positions are what the listener hears: behind the frames handed to the device by the card's
// output latency, never ahead because of the mix made in advance.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int HeardRate = OutputRate;
constexpr double Latency = 0.080;
constexpr int LatencyFrames = 3528;
constexpr int HeardBlock = 256;

class HeardPositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual, Latency));
        path_ = dir_.filePath("click.wav");
        ASSERT_TRUE(test::WriteFloatWav(path_, HeardRate, 2, 5 * HeardRate,
                                        [](int i, int) { return i == 3 * HeardRate ? 0.9f : 0.0f; }));
    }
    void TearDown() override { CloseOutput(); }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(HeardPositionTest, PositionRunsTheLatencyBehindTheFramesHandedOver) {
    const Handle stream = CreateFileStream(path_, 0);
    ASSERT_TRUE(PlayChannel(stream));
    EXPECT_EQ(ChannelPosition(stream), 0);
    qint64 handed = 0;
    for (const int step : {100, 3000, 1000, HeardRate, 777, 2 * HeardRate}) {
        AdvanceOutput(step);
        handed += step;
        const qint64 heard = ChannelPosition(stream) / 4;
        EXPECT_NEAR(heard, std::max<qint64>(0, handed - LatencyFrames), HeardBlock) << handed;
    }
    EXPECT_EQ(GetOutputReport().latency, Latency);
    EXPECT_EQ(GetOutputReport().underruns, 0u);
}

TEST_F(HeardPositionTest, ClickIsReportedWhenHeard) {
    const Handle source = CreateFileStream(path_, StreamDecode);
    const Handle stream = CreateTempoStream(source, SampleFloat | TempoFreeSource);
    ASSERT_TRUE(PlayChannel(stream));
    std::vector<float> block(2 * HeardBlock);
    qint64 handed = 0;
    qint64 clickHanded = -1;
    qint64 heardThree = -1; // device frames when the position first reads 3 s
    while (handed < 4 * HeardRate) {
        AdvanceOutput(HeardBlock, block.data());
        for (int i = 0; i < HeardBlock && clickHanded < 0; ++i) {
            if (std::abs(block[2 * i]) > 0.3f) clickHanded = handed + i;
        }
        handed += HeardBlock;
        if (heardThree < 0 && BytesToSeconds(stream, ChannelPosition(stream)) >= 3.0f)
            heardThree = handed;
    }
    ASSERT_GE(clickHanded, 0);
    EXPECT_NEAR(clickHanded, 3 * HeardRate, 2 * HeardBlock);
    EXPECT_NEAR(heardThree, clickHanded + LatencyFrames, 2 * HeardBlock);
}

TEST_F(HeardPositionTest, SeekWhilePlayingIsHeardAfterTheLatency) {
    const Handle stream = CreateFileStream(path_, 0);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(HeardRate);
    // Just before the click, so that it comes after the fade into the new place.
    const qint64 target = 3 * HeardRate - SpliceFrames;
    ASSERT_TRUE(SeekChannel(stream, target * 4));
    EXPECT_EQ(ChannelPosition(stream), target * 4) << "the new place at once";
    std::vector<float> out(2 * (HeardRate / 2));
    AdvanceOutput(HeardRate / 2, out.data());
    // The click at 3 s comes out within a block of the seek: the mix made ahead was dropped.
    const auto click = std::find_if(out.begin(), out.end(), [](float v) { return v > 0.3f; });
    ASSERT_NE(click, out.end());
    EXPECT_LT((click - out.begin()) / 2, SpliceFrames + HeardBlock);
    EXPECT_NEAR(ChannelPosition(stream) / 4, target + HeardRate / 2 - LatencyFrames, HeardBlock);
}

} // namespace
} // namespace canterel::platform::audio
