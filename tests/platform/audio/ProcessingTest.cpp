// Effects and DSP callbacks on a channel: order, parameters, removal, and data pulled through.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace canterel::platform::audio {
namespace {

struct Trace {
    std::string calls;
};

// Mark is a template argument, so each instance is a function of its own that signs the shared
// Trace with its letter, and the string gives the order of the calls. The size comes in bytes for
// both channels together, hence the division by the sample size.
template <char Mark> void Record(Handle, Handle, void* buffer, quint32 bytes, void* user) {
    static_cast<Trace*>(user)->calls += Mark;
    // Doubles every sample, so the test sees the callback's work in the data.
    auto* samples = static_cast<float*>(buffer);
    for (quint32 i = 0; i < bytes / sizeof(float); ++i)
        samples[i] *= 2;
}

class ProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOutput(OutputChoice::Manual));
        path_ = dir_.filePath("ramp.wav");
        ASSERT_TRUE(test::WriteRampWav(path_, OutputRate, 2, OutputRate));
    }
    void TearDown() override { CloseOutput(); }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(ProcessingTest, CallbacksRunByPriorityHigherFirst) {
    const Handle stream = CreateFileStream(path_, StreamDecode | SampleFloat);
    Trace trace;
    ASSERT_NE(AddDsp(stream, &Record<'a'>, &trace, 0), 0u);
    ASSERT_NE(AddDsp(stream, &Record<'b'>, &trace, 5), 0u);
    const Handle c = AddDsp(stream, &Record<'c'>, &trace, 0);
    ASSERT_NE(c, 0u);
    float data[2 * 10];
    ASSERT_EQ(ReadChannelData(stream, data, 10), 10);
    // Priority 5 puts b first; a and c, both at 0, run in the order they were added. Three letters
    // also show that one read called each callback once.
    EXPECT_EQ(trace.calls, "bac");
    // Index 18 is the left sample of frame 9. The ramp holds the frame number divided by
    // RampScale, and three doublings turn 9 into 9 * 8 = 72.
    EXPECT_EQ(data[2 * 9] * test::RampScale, 9 * 8);
    ASSERT_TRUE(RemoveDsp(stream, c));
    EXPECT_FALSE(RemoveDsp(stream, c));
    trace.calls.clear();
    ASSERT_EQ(ReadChannelData(stream, data, 10), 10);
    EXPECT_EQ(trace.calls, "ba");
}

TEST_F(ProcessingTest, EffectsTakeAndGiveTheirRecords) {
    const Handle stream = CreateFileStream(path_, StreamDecode | SampleFloat);
    const Handle eq = AddEffect(stream, EffectType::ParamEq, 0);
    const Handle echo = AddEffect(stream, EffectType::Echo, 1);
    ASSERT_NE(eq, 0u);
    ASSERT_NE(echo, 0u);
    ASSERT_TRUE(SetEffectParameters(eq, ParamEqParameters{125, 12, -6}));
    EffectParameters read;
    ASSERT_TRUE(GetEffectParameters(eq, read));
    ASSERT_TRUE(std::holds_alternative<ParamEqParameters>(read));
    EXPECT_EQ(std::get<ParamEqParameters>(read).center, 125);
    EXPECT_EQ(std::get<ParamEqParameters>(read).gain, -6);
    // The handle belongs to an equaliser, so a variant holding another effect's record has to be
    // turned down.
    EXPECT_FALSE(SetEffectParameters(eq, EchoParameters{})) << "another effect's record";
    float data[2 * 256];
    EXPECT_EQ(ReadChannelData(stream, data, 256), 256);
    EXPECT_TRUE(RemoveEffect(stream, eq));
    EXPECT_FALSE(GetEffectParameters(eq, read));
    EXPECT_TRUE(FreeStream(stream));
    EXPECT_FALSE(GetEffectParameters(echo, read)) << "freed with its stream";
}

TEST_F(ProcessingTest, PlayingChannelRunsItsCallbacksOnTheDeviceThread) {
    // SetUp opened the manual device, where a test pulls the data itself; this test needs a device
    // that pulls on its own thread. TearDown closes whichever is open.
    ASSERT_TRUE(OpenOutput(OutputChoice::Null));
    const Handle stream = CreateFileStream(path_, 0);
    Trace trace;
    ASSERT_NE(AddDsp(stream, &Record<'x'>, &trace, 0), 0u);
    ASSERT_TRUE(PlayChannel(stream));
    // The device thread takes its first block whenever the machine lets it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ChannelPosition(stream) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The callback appends to the trace from the device thread without a lock, so the string is
    // looked at only after the stream has been stopped and freed.
    StopChannel(stream);
    EXPECT_NE(ChannelPosition(stream), 0);
    FreeStream(stream);
    EXPECT_FALSE(trace.calls.empty());
}

} // namespace
} // namespace canterel::platform::audio
