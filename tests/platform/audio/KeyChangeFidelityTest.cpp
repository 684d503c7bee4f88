// The key change through the song's tempo stream stays faithful: a melody over chords shifted by
// +-2 and +-5 semitones is close to the same melody synthesized in the new key, and every click
// of a click track comes through (none skipped where the stretcher shortens the sound).
#include "GeneratedAudio.h"
#include "PitchFidelity.h"
#include "platform/audio/AudioEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

constexpr int FidelityRate = OutputRate;
constexpr int Notes = 8;

class KeyChangeFidelityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
    }
    void TearDown() override { CloseOutput(); }

    // The song's way: a file stream under a tempo stream at the given key, read to its end.
    test::StereoShifter throughStream(double semitones) {
        return [this, semitones](const std::vector<float>& stereo) {
            const QString path = dir_.filePath(QStringLiteral("in-%1.wav").arg(++files_));
            const int frames = int(stereo.size() / 2);
            EXPECT_TRUE(test::WriteFloatWav(path, FidelityRate, 2, frames, [&](int i, int c) {
                return stereo[2 * size_t(i) + size_t(c)];
            }));
            const Handle stream =
                CreateTempoStream(CreateFileStream(path, StreamDecode | SampleFloat),
                                  StreamDecode | SampleFloat | TempoFreeSource);
            EXPECT_NE(stream, 0u);
            EXPECT_TRUE(SetPitch(stream, semitones));
            std::vector<float> out(stereo.size());
            const int got = ReadChannelData(stream, out.data(), frames);
            out.resize(2 * size_t(std::max(0, got)));
            FreeStream(stream);
            return out;
        };
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(KeyChangeFidelityTest, ShiftedMelodyIsCloseToTheNewKeyAndEveryClickComesThrough) {
    double sum = 0;
    for (const double semitones : {2.0, -2.0, 5.0, -5.0}) {
        const test::ShiftFidelity f = test::MeasureShift(
            FidelityRate, Notes, semitones, [this](double s) { return throughStream(s); });
        SCOPED_TRACE(semitones);
        EXPECT_EQ(f.clicksKept, test::ClickCount);
        sum += f.distanceDb;
    }
    EXPECT_LE(sum / 4, 2.10) << "mean log-spectral distance in dB";
}

} // namespace
} // namespace canterel::platform::audio
