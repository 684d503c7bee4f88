#include "platform/audio/AudioEngine.h"
#include "platform/audio/Capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>

namespace canterel::platform::audio {
namespace {

// A 16-bit WAV whose frame i holds value(i) in every channel.
bool WriteWav(const QString& path, int rate, int channels, int frames, int format,
              const std::function<qint16(int)>& value) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<short> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = value(i);
    const bool written = sf_writef_short(file, data.data(), frames) == frames;
    sf_close(file);
    return written;
}

std::vector<CapturedBuffer> TakeAll() {
    std::vector<CapturedBuffer> all;
    CapturedBuffer buffer;
    while (TakeCapturedBuffer(buffer))
        all.push_back(buffer);
    return all;
}

TEST(CaptureRing, WholeBuffersInOrderAndDropsWhenFull) {
    CaptureRing ring(4, 2, 2, 1000); // 2 frames a buffer, 2 slots
    const qint16 samples[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    EXPECT_EQ(ring.write(samples, 7, 100, 44.1), 3);
    // The third buffer found no free slot: dropped, counted; the frame numbers go on.
    EXPECT_EQ(ring.framesCaptured(), 7u);
    EXPECT_EQ(ring.framesDropped(), 2u);
    CapturedBuffer buffer;
    ASSERT_TRUE(ring.take(buffer));
    EXPECT_EQ(buffer.samples, (std::vector<qint16>{1, 1, 2, 2}));
    EXPECT_EQ(buffer.firstFrame, 0u);
    EXPECT_DOUBLE_EQ(buffer.heardFrame, 100);
    ASSERT_TRUE(ring.take(buffer));
    EXPECT_EQ(buffer.samples, (std::vector<qint16>{3, 3, 4, 4}));
    EXPECT_DOUBLE_EQ(buffer.heardFrame, 100 + 2 * 44.1);
    EXPECT_FALSE(ring.take(buffer));
    // The half-filled buffer (frame 7) completes with the next write.
    const qint16 more[] = {8, 8};
    EXPECT_EQ(ring.write(more, 1, 500, 44.1), 1);
    ASSERT_TRUE(ring.take(buffer));
    EXPECT_EQ(buffer.samples, (std::vector<qint16>{7, 7, 8, 8}));
    EXPECT_EQ(buffer.firstFrame, 6u);
    EXPECT_DOUBLE_EQ(buffer.heardFrame, 100 + 6 * 44.1);
}

class ManualCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenOutput(OutputChoice::Manual, 0.025)); }
    void TearDown() override {
        CloseCapture();
        SetCaptureSource({});
        CloseOutput();
    }
    QTemporaryDir dir_;
};

// The singer sings the file in song time: the frame sung while mix frame h is heard is the
// file's frame at songTime(h); it arrives the input latency later.
TEST_F(ManualCaptureTest, AWavFileIsSungInSongTime) {
    const QString path = dir_.filePath(QStringLiteral("ramp.wav"));
    ASSERT_TRUE(WriteWav(path, 11025, 1, 11025 * 4, SF_FORMAT_PCM_16,
                         [](int i) { return static_cast<qint16>(i % 30000); }));
    // The song began at mix frame 4410 (0.1 s) and plays at its own speed.
    const auto songTime = [](double heard) { return (heard - 4410) / OutputRate; };
    SetCaptureSource({CaptureChoice::Wav, path, 0.015, songTime});
    QString error;
    ASSERT_TRUE(OpenCapture(11025, 1, error)) << error.toStdString();
    const qint64 opened = HeardOutputFrame();
    ASSERT_TRUE(AdvanceOutput(OutputRate)); // one second
    const std::vector<CapturedBuffer> buffers = TakeAll();
    ASSERT_FALSE(buffers.empty());
    // Sung up to 15 ms ago, in whole buffers of 500 frames.
    const double sungFrames = (HeardOutputFrame() - opened - 0.015 * OutputRate) / 4.0;
    EXPECT_EQ(buffers.size(), static_cast<size_t>(sungFrames / 500));
    for (const CapturedBuffer& buffer : buffers) {
        EXPECT_DOUBLE_EQ(buffer.heardFrame, opened + buffer.firstFrame * 4.0);
        for (int k = 0; k < buffer.frames(); k += 97) {
            const double song = songTime(buffer.heardFrame + k * 4.0);
            const qint16 expected = song < 0 ? 0 : static_cast<qint16>(std::lround(song * 11025));
            ASSERT_NEAR(buffer.samples[static_cast<size_t>(k)], expected, 1) << k;
        }
    }
    EXPECT_EQ(GetCaptureReport().framesDropped, 0u);
}

TEST_F(ManualCaptureTest, AMonoFileIsSungInStereo) {
    const QString mono = dir_.filePath(QStringLiteral("mono.wav"));
    ASSERT_TRUE(WriteWav(mono, 22050, 1, 22050, SF_FORMAT_PCM_16, [](int) { return 1000; }));
    SetCaptureSource({CaptureChoice::Wav, mono, 0, [](double) { return 0.5; }});
    QString error;
    ASSERT_TRUE(OpenCapture(44100, 2, error));
    AdvanceOutput(4410);
    std::vector<CapturedBuffer> buffers = TakeAll();
    ASSERT_FALSE(buffers.empty());
    EXPECT_EQ(buffers[0].channels, 2);
    EXPECT_EQ(buffers[0].samples[0], 1000);
    EXPECT_EQ(buffers[0].samples[1], 1000);
}

TEST_F(ManualCaptureTest, BadFilesAreRefusedWithTheReason) {
    const QString eightBit = dir_.filePath(QStringLiteral("8bit.wav"));
    const QString sixChannels = dir_.filePath(QStringLiteral("six.wav"));
    ASSERT_TRUE(WriteWav(eightBit, 22050, 1, 100, SF_FORMAT_PCM_U8, [](int) { return 0; }));
    ASSERT_TRUE(WriteWav(sixChannels, 22050, 6, 100, SF_FORMAT_PCM_16, [](int) { return 0; }));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{dir_.filePath(QStringLiteral("missing.wav")), "missing.wav"},
                 {eightBit, "16-bit"},
                 {sixChannels, "6 channels"}};
    for (const auto& c : cases) {
        SetCaptureSource({CaptureChoice::Wav, c.path, 0, [](double) { return 0.0; }});
        QString error;
        EXPECT_FALSE(OpenCapture(22050, 1, error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_FALSE(CaptureRunning());
    }
}

// A GUI thread held up for a second loses nothing: the buffers wait for it.
TEST(RealTimeCapture, AStalledReaderLosesNoFrame) {
    ASSERT_TRUE(OpenOutput(OutputChoice::Null));
    SetCaptureSource({CaptureChoice::Null, {}, 0, {}});
    QString error;
    ASSERT_TRUE(OpenCapture(44100, 2, error));
    // Nobody takes the buffers for a second and a half of capture (longer on a busy machine).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (GetCaptureReport().framesCaptured < 66150 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const CaptureReport report = GetCaptureReport();
    std::vector<CapturedBuffer> buffers = TakeAll();
    CloseCapture();
    CloseOutput();
    SetCaptureSource({});
    EXPECT_GE(report.framesCaptured, 66150u);
    EXPECT_EQ(report.framesDropped, 0u);
    ASSERT_FALSE(buffers.empty());
    for (size_t i = 1; i < buffers.size(); ++i)
        ASSERT_EQ(buffers[i].firstFrame, buffers[i - 1].firstFrame + 250);
}

} // namespace
} // namespace canterel::platform::audio
