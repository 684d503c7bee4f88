// Playing channels: positions against device time, stop and resume, tempo, attributes, freeing.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"
#include "support/TestData.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int Rate = OutputRate;

float SecondsAt(Handle stream) {
    return BytesToSeconds(stream, ChannelPosition(stream));
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    }
    void TearDown() override { CloseOutput(); }

    QString tone(double seconds, int rate = Rate, int channels = 2) {
        const QString path = dir_.filePath(QStringLiteral("tone-%1-%2.wav").arg(seconds).arg(rate));
        const bool written =
            test::WriteFloatWav(path, rate, channels, int(seconds * rate), [rate](int i, int) {
                return 0.5f * float(std::sin(2 * M_PI * 440.0 * i / rate));
            });
        EXPECT_TRUE(written);
        return path;
    }

    // The song as the player makes it: a tempo stream that frees its decoding source.
    static Handle song(const QString& path) {
        const Handle source = CreateFileStream(path, StreamDecode);
        return CreateTempoStream(source, SampleFloat | TempoFreeSource);
    }

    QTemporaryDir dir_;
};

TEST_F(PlaybackTest, PositionFollowsDeviceTimeAndStopKeepsIt) {
    const Handle stream = CreateFileStream(tone(5), 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SecondsAt(stream), 0.0f);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(2 * Rate);
    EXPECT_NEAR(SecondsAt(stream), 2.0, 0.001);
    ASSERT_TRUE(StopChannel(stream));
    AdvanceOutput(Rate);
    EXPECT_NEAR(SecondsAt(stream), 2.0, 0.001);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(Rate / 2);
    EXPECT_NEAR(SecondsAt(stream), 2.5, 0.001);
    AdvanceOutput(3 * Rate);
    EXPECT_FALSE(ChannelPlaying(stream));
    EXPECT_EQ(ChannelPosition(stream), ChannelLength(stream));
}

TEST_F(PlaybackTest, NullDeviceConsumesInRealTime) {
    ASSERT_TRUE(OpenOutput(OutputChoice::Null));
    const Handle stream = song(tone(5));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(PlayChannel(stream));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(StopChannel(stream));
    const float stopped = SecondsAt(stream);
    EXPECT_NEAR(stopped, 2.0, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(SecondsAt(stream), stopped);
    ASSERT_TRUE(PlayChannel(stream));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NEAR(SecondsAt(stream), stopped + 0.5, 0.05);
}

TEST_F(PlaybackTest, TempoStreamCountsSongTime) {
    const Handle stream = song(tone(12));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(SetTempo(stream, 125));
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(8 * Rate);
    EXPECT_NEAR(SecondsAt(stream), 10.0, 0.02);
    // 2 s of song are left: 1.6 s of device time.
    AdvanceOutput(Rate * 15 / 10);
    EXPECT_TRUE(ChannelPlaying(stream));
    AdvanceOutput(Rate * 2 / 10);
    EXPECT_FALSE(ChannelPlaying(stream));
    EXPECT_NEAR(SecondsAt(stream), 12.0, 0.001);
}

TEST_F(PlaybackTest, TempoStreamSeeksInSongTime) {
    const Handle stream = song(tone(6));
    ASSERT_TRUE(SetTempo(stream, 80));
    ASSERT_TRUE(SetPitch(stream, 2));
    ASSERT_TRUE(SeekChannel(stream, SecondsToBytes(stream, 3.0f)));
    EXPECT_FLOAT_EQ(SecondsAt(stream), 3.0f);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(Rate);
    EXPECT_NEAR(SecondsAt(stream), 3.8, 0.02);
    // Byte counts are the source's: 16-bit stereo here, whatever the tempo stream's flags.
    EXPECT_EQ(ChannelLength(stream), 6 * Rate * 4);
}

// The stretcher holds audio back; the position must name the song time being heard. A click at
// 3 s of the song has to come out when the position reads 3 s.
TEST_F(PlaybackTest, TempoPositionIsNetOfBufferedAudio) {
    const QString path = dir_.filePath("click.wav");
    ASSERT_TRUE(test::WriteFloatWav(path, Rate, 2, 5 * Rate,
                                    [](int i, int) { return i >= 3 * Rate ? 0.8f : 0.0f; }));
    for (const double tempo : {100.0, 125.0, 70.0}) {
        SCOPED_TRACE(tempo);
        const Handle source = CreateFileStream(path, StreamDecode);
        const Handle stream =
            CreateTempoStream(source, StreamDecode | SampleFloat | TempoFreeSource);
        ASSERT_TRUE(SetTempo(stream, tempo));
        float block[2 * 64];
        float heardAt = -1;
        while (heardAt < 0 && ReadChannelData(stream, block, 64) == 64) {
            const float before = SecondsAt(stream) - float(64 * tempo / 100 / Rate);
            for (int i = 0; i < 64 && heardAt < 0; ++i) {
                if (std::abs(block[2 * i]) > 0.4f) heardAt = before + float(i * tempo / 100 / Rate);
            }
        }
        // The stretcher itself may shift an edge within its search window (some 20 ms).
        EXPECT_NEAR(heardAt, 3.0, 0.025);
        FreeStream(stream);
    }
}

TEST_F(PlaybackTest, OtherRatesPlayAtTheirSpeed) {
    for (const int rate : {22050, 48000}) {
        SCOPED_TRACE(rate);
        const Handle stream = CreateFileStream(tone(3, rate, 1), 0);
        ASSERT_TRUE(PlayChannel(stream));
        AdvanceOutput(Rate);
        EXPECT_NEAR(SecondsAt(stream), 1.0, 0.001);
        FreeStream(stream);
    }
}

TEST_F(PlaybackTest, LoopingStreamStartsOver) {
    const Handle stream = CreateFileStream(tone(0.5), SampleLoop);
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(Rate * 12 / 10);
    EXPECT_TRUE(ChannelPlaying(stream));
    EXPECT_NEAR(SecondsAt(stream), 0.2, 0.001);
}

TEST_F(PlaybackTest, AttributesKeepWhatIsNotGiven) {
    const Handle stream = CreateFileStream(tone(1), 0);
    int frequency = 0, volume = 0, pan = 0;
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(frequency, Rate);
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(pan, 0);
    ASSERT_TRUE(SetChannelAttributes(stream, KeepFrequency, 40, KeepPan));
    ASSERT_TRUE(SetChannelAttributes(stream, 22050, KeepVolume, -100));
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(pan, -100);
    EXPECT_FALSE(SetChannelAttributes(stream, KeepFrequency, 101, KeepPan));
    EXPECT_FALSE(SetChannelAttributes(stream, KeepFrequency, KeepVolume, 150));
    ASSERT_TRUE(GetChannelAttributes(stream, frequency, volume, pan));
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(pan, -100);
    // Half the frequency: one second of device time plays half a second of the stream.
    ASSERT_TRUE(PlayChannel(stream));
    AdvanceOutput(Rate);
    EXPECT_NEAR(SecondsAt(stream), 0.5, 0.001);
}

TEST_F(PlaybackTest, FreeingATempoStreamFreesItsSourceWhenAsked) {
    const QString path = tone(1);
    const Handle kept = CreateFileStream(path, StreamDecode);
    const Handle keeper = CreateTempoStream(kept, 0);
    const Handle freed = CreateFileStream(path, StreamDecode);
    const Handle freer = CreateTempoStream(freed, TempoFreeSource);
    ASSERT_NE(keeper, 0u);
    ASSERT_NE(freer, 0u);
    EXPECT_EQ(CreateTempoStream(kept, 0), 0u) << "a source feeds one tempo stream";
    EXPECT_FALSE(FreeStream(kept)) << "still read by its tempo stream";
    EXPECT_TRUE(FreeStream(keeper));
    EXPECT_TRUE(FreeStream(freer));
    ChannelInfo info;
    EXPECT_TRUE(GetChannelInfo(kept, info));
    EXPECT_FALSE(GetChannelInfo(freed, info));
    EXPECT_TRUE(FreeStream(kept));
}

TEST_F(PlaybackTest, NoOrUnknownHandleFailsHarmlessly) {
    const Handle decoding = CreateFileStream(tone(1), StreamDecode);
    for (const Handle h : {Handle(0), Handle(987654)}) {
        SCOPED_TRACE(h);
        ChannelInfo info;
        int f = 0, v = 0, p = 0;
        float data[2];
        EXPECT_FALSE(FreeStream(h));
        EXPECT_FALSE(GetChannelInfo(h, info));
        EXPECT_FALSE(PlayChannel(h));
        EXPECT_FALSE(StopChannel(h));
        EXPECT_FALSE(ChannelPlaying(h));
        EXPECT_EQ(ChannelLength(h), -1);
        EXPECT_EQ(ChannelPosition(h), -1);
        EXPECT_FALSE(SeekChannel(h, 0));
        EXPECT_EQ(BytesToSeconds(h, 0), -1);
        EXPECT_EQ(SecondsToBytes(h, 1), -1);
        EXPECT_FALSE(GetChannelAttributes(h, f, v, p));
        EXPECT_FALSE(SetChannelAttributes(h, KeepFrequency, 50, KeepPan));
        EXPECT_EQ(AddEffect(h, EffectType::ParamEq, 0), 0u);
        EXPECT_FALSE(RemoveEffect(decoding, h));
        EXPECT_FALSE(SetEffectParameters(h, ParamEqParameters{}));
        EXPECT_EQ(CreateTempoStream(h, 0), 0u);
        EXPECT_FALSE(SetTempo(h, 120));
        EXPECT_EQ(ReadChannelData(h, data, 1), -1);
    }
    EXPECT_FALSE(PlayChannel(decoding)) << "a decoding stream is never played itself";
    EXPECT_FALSE(SetTempo(decoding, 120)) << "not a tempo stream";
}

// A source that counts the frames it was asked for and adds a constant to each.
class CountingSource : public RenderSource {
public:
    void render(float* stereo, int frames) override {
        for (int i = 0; i < 2 * frames; ++i)
            stereo[i] += 0.25f;
        rendered += frames;
    }
    long rendered = 0;
};

TEST_F(PlaybackTest, RenderSourceIsPulledWithTheMixAndCopiedOut) {
    auto source = std::make_shared<CountingSource>();
    const Handle handle = AddRenderSource(source);
    ASSERT_NE(handle, 0u);
    std::vector<float> mix(2 * 1000, -1.0f);
    ASSERT_TRUE(AdvanceOutput(1000, mix.data()));
    EXPECT_EQ(source->rendered, 1000);
    EXPECT_EQ(mix.front(), 0.25f);
    EXPECT_EQ(mix.back(), 0.25f);
    EXPECT_TRUE(RemoveRenderSource(handle));
    EXPECT_FALSE(RemoveRenderSource(handle));
    ASSERT_TRUE(AdvanceOutput(1000, mix.data()));
    EXPECT_EQ(source->rendered, 1000) << "a removed source is no longer pulled";
    EXPECT_EQ(mix.back(), 0.0f);
}

} // namespace
} // namespace canterel::platform::audio
