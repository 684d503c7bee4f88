/*
 * Checks the helpers that pack two 16-bit words into one number, turn C strings into text, and
 * convert and set stream positions. The position test needs an open output before it creates its
 * stream, and uses a silent file it writes itself.
 */
#include "engine/AudioPosition.h"

#include "SilentWav.h"
#include "core/ErrorReport.h"
#include "platform/audio/AudioEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

namespace audio = platform::audio;

TEST(AudioPosition, WordsSplitAndJoin) {
    EXPECT_EQ(MakeLong(2, 2), 131074);
    // The low word keeps 16 bits: 0x12345 becomes 0x2345, and the high word 1 puts 0x10000 back.
    // The high word must fit a signed 16-bit number, or error 6 is thrown.
    EXPECT_EQ(MakeLong(0x12345, 1), 0x12345);
    EXPECT_EQ(MakeLong(-1, -1), -1);
    EXPECT_EQ(MakeLong(0, -32768), qint32(0x80000000u));
    EXPECT_EQ(LoWord(-1), 65535);
    EXPECT_EQ(LoWord(131074), 2);
    for (const qint32 high : {32768, -32769}) {
        try {
            MakeLong(0, high);
            ADD_FAILURE() << "no overflow for " << high;
        } catch (const NumberedError& error) {
            EXPECT_EQ(error.number(), 6);
        }
    }
}

TEST(AudioPosition, TextAtAnAddress) {
    EXPECT_EQ(PtrToString(""), QString());
    EXPECT_EQ(PtrToString("Line In"), QStringLiteral("Line In"));
    EXPECT_EQ(PtrToString("Mikrofon \xc5\x82"), QStringLiteral("Mikrofon ł"));
    // A lone 0xE9 is not valid UTF-8, so it is read as a single-byte character.
    EXPECT_EQ(PtrToString("Caf\xe9"), QStringLiteral("Café"));
}

TEST(AudioPosition, ChannelPositionsInBytesAndSeconds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("silence.wav");
    ASSERT_TRUE(test::WriteSilentWav(path, 2));

    ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Manual));
    const audio::Handle stream = audio::CreateFileStream(path, audio::StreamDecode);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(Bytes2Seconds(stream, 0), 0.0f);
    // Four bytes per sample frame at 44100 Hz make one second.
    EXPECT_FLOAT_EQ(Bytes2Seconds(stream, 44100 * 4), 1.0f);
    EXPECT_TRUE(SetChannelPosition(stream, 44100 * 2));
    EXPECT_EQ(audio::ChannelPosition(stream), 44100 * 2);
    // A negative position is a huge unsigned one to the engine: beyond the end.
    EXPECT_FALSE(SetChannelPosition(stream, -4));
    EXPECT_FALSE(SetChannelPosition(0, 0));
    EXPECT_EQ(Bytes2Seconds(0, 0), -1.0f);
    audio::CloseOutput();
}

} // namespace
} // namespace canterel
