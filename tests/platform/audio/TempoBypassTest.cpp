// The tempo stream at 100 % and no pitch change passes the song through untouched, and moving
// into and out of the stretcher mid-song is seamless.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int BypassRate = OutputRate;

class TempoBypassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
        path_ = dir_.filePath("tone.wav");
        // 440 Hz on the left and 550 Hz on the right, so swapped or mixed channels would not
        // compare equal. Six seconds outlast the reads: the longest test uses about 3 s of the
        // song.
        ASSERT_TRUE(test::WriteFloatWav(path_, BypassRate, 2, 6 * BypassRate, [](int i, int c) {
            return 0.5f * float(std::sin(2 * M_PI * (c ? 550.0 : 440.0) * i / BypassRate));
        }));
    }
    void TearDown() override { CloseOutput(); }

    Handle tempoStream() const {
        return CreateTempoStream(CreateFileStream(path_, StreamDecode | SampleFloat),
                                 StreamDecode | SampleFloat | TempoFreeSource);
    }

    static std::vector<float> read(Handle stream, int frames) {
        std::vector<float> data(2 * size_t(frames));
        // A negative result counts as no frames and a short read trims the vector, so callers see
        // only samples that were delivered.
        data.resize(2 * size_t(std::max(0, ReadChannelData(stream, data.data(), frames))));
        return data;
    }

    static float largestStep(const std::vector<float>& data) {
        float largest = 0;
        // Samples are interleaved, so the neighbour in the same channel lies two back.
        for (size_t i = 2; i < data.size(); ++i)
            largest = std::max(largest, std::abs(data[i] - data[i - 2]));
        return largest;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(TempoBypassTest, NeutralSettingsGiveTheDecodersSamples) {
    const Handle plain = CreateFileStream(path_, StreamDecode | SampleFloat);
    const Handle stream = tempoStream();
    // Leaving 100 % and coming back before the first read must leave no trace in the samples.
    ASSERT_TRUE(SetTempo(stream, 110));
    ASSERT_TRUE(SetTempo(stream, 100));
    for (const int frames : {1000, 4096, 77}) {
        const std::vector<float> expected = read(plain, frames);
        EXPECT_EQ(read(stream, frames), expected);
    }
    EXPECT_EQ(ChannelPosition(stream), ChannelPosition(plain));
}

TEST_F(TempoBypassTest, MovingInAndOutOfTheStretcherMakesNoClick) {
    const Handle stream = tempoStream();
    std::vector<float> all = read(stream, BypassRate);
    // The steepest step of the untouched tone is the yardstick for a click later on.
    const float own = largestStep(all);
    double position = BytesToSeconds(stream, ChannelPosition(stream));
    EXPECT_DOUBLE_EQ(position, 1.0);
    for (const double tempo : {110.0, 100.0, 90.0, 100.0}) {
        SCOPED_TRACE(tempo);
        ASSERT_TRUE(SetTempo(stream, tempo));
        const std::vector<float> next = read(stream, BypassRate / 2);
        all.insert(all.end(), next.begin(), next.end());
        const double now = BytesToSeconds(stream, ChannelPosition(stream));
        // The position counts song time, not output time: half a second read at 110 % moves it by
        // 0.55 s, at 90 % by 0.45 s. A difference of up to 256 frames is allowed.
        EXPECT_NEAR(now - position, 0.5 * tempo / 100, 256.0 / BypassRate) << "position continuous";
        position = now;
    }
    // The reads were joined end to end, so a jump at a change of tempo shows here as well as one
    // inside a read.
    EXPECT_LE(largestStep(all), own * 1.1f);
    // No gap: the level never drops far inside the song.
    for (size_t at = 0; at + 2 * 512 <= all.size(); at += 2 * 512) {
        // A window of 512 frames holds several periods of either tone, so its highest sample
        // should come near the tone's peak of 0.5.
        const float peak = *std::max_element(all.begin() + at, all.begin() + at + 2 * 512);
        ASSERT_GT(peak, 0.3f) << "quiet at frame " << at / 2;
    }
}

} // namespace
} // namespace canterel::platform::audio
