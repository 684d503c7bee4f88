/*
 * Exercises the helpers around the global Stream, plus two that need no audio: slider conversion
 * and path lookup. The stream tests share a fixture that opens a manually driven output, writes a
 * three-second silent song and clears Stream afterwards. A test that needs a song calls openSong()
 * first and moves time itself with AdvanceOutput, so positions do not depend on the real clock.
 */
#include "engine/PlaybackHelpers.h"

#include "SilentWav.h"
#include "engine/AudioStartup.h"
#include "engine/PlaybackState.h"
#include "platform/audio/AudioEngine.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

namespace audio = platform::audio;

// The expected gains fit (value - 50) * 0.3 rounded down, not towards zero: 49 gives -0.3 and so
// -1, while 53 gives 0.9 and so 0.
TEST(PlaybackHelpers, SliderToGainIsNotSymmetric) {
    const struct {
        qint32 value, gain;
    } cases[] = {{0, -15}, {10, -12}, {25, -8}, {40, -3}, {49, -1}, {50, 0},  {51, 0},
                 {53, 0},  {54, 1},   {60, 3},  {75, 7},  {99, 14}, {100, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(SliderToGain(c.value), c.gain) << c.value;
}

TEST(PlaybackHelpers, PathsOfTheSystem) {
    const QString temp = GetTempFolder();
    EXPECT_TRUE(temp.endsWith('/'));
    EXPECT_TRUE(QDir(temp).exists());
    QTemporaryDir dir;
    EXPECT_EQ(GetShortPath(dir.path()), dir.path());
    EXPECT_EQ(GetShortPath(dir.filePath("missing.mp3")), QString());
    EXPECT_EQ(GetShortPath(QString()), QString());
}

class SongStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Manual));
        path_ = dir_.filePath("song.wav");
        ASSERT_TRUE(test::WriteSilentWav(path_, 3));
    }
    void TearDown() override {
        // Stream is a global, so a handle left here would reach the next test after its output has
        // closed.
        Stream = 0;
        audio::CloseOutput();
    }

    // A song stream as the opening makes it.
    void openSong() {
        const audio::Handle source = audio::CreateFileStream(path_, audio::StreamDecode);
        Stream = audio::CreateTempoStream(source, TempoFlags | audio::TempoFreeSource);
        ASSERT_NE(Stream, 0u);
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(SongStreamTest, NoStreamAnswersZero) {
    Stream = 0;
    EXPECT_EQ(StreamLength(), 0);
    EXPECT_EQ(GetAudioPosition(), 0.0);
}

TEST_F(SongStreamTest, LengthAndPositionOfTheSong) {
    openSong();
    // The length is in bytes: 3 s of 44100 frames, each two 16-bit samples, makes 529200.
    EXPECT_EQ(StreamLength(), 3 * 44100 * 4);
    EXPECT_EQ(GetAudioPosition(), 0.0);
    ASSERT_TRUE(audio::PlayChannel(Stream));
    audio::AdvanceOutput(44100 * 3 / 2);
    EXPECT_NEAR(GetAudioPosition(), 1.5, 0.001);
}

TEST_F(SongStreamTest, PanChangesAloneKeepFrequencyAndVolume) {
    openSong();
    // A frequency and volume unlike the file's own 44100 Hz show whether the pan change carries
    // them over.
    ASSERT_TRUE(audio::SetChannelAttributes(Stream, 48000, 30, 0));
    SetChannelAttribute(Stream, -60);
    int frequency = 0, volume = 0, pan = 0;
    ASSERT_TRUE(audio::GetChannelAttributes(Stream, frequency, volume, pan));
    EXPECT_EQ(frequency, 48000);
    EXPECT_EQ(volume, 30);
    EXPECT_EQ(pan, -60);
    SetChannelAttribute(0, 10); // harmless
}

TEST_F(SongStreamTest, FloatProbeFollowsTheOutput) {
    ProbeFloatSamples();
    EXPECT_EQ(TempoFlags, audio::SampleFloat);
    audio::CloseOutput();
    ProbeFloatSamples();
    EXPECT_EQ(TempoFlags, 0u);
}

} // namespace
} // namespace canterel
