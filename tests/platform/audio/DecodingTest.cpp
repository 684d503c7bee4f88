// Lengths and seeking of the decoders, seen through the engine's decoding streams.
#include "GeneratedAudio.h"
#include "platform/audio/AudioEngine.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace canterel::platform::audio {
namespace {

// Opens sound files as decoding streams through the engine's handle calls and checks the lengths,
// positions and samples they report against other decoders, a generated ramp or a full decode of
// the same stream. The fixture opens the manual output before a test and closes it afterwards.
// Lengths and positions are counted in bytes of the stream's own sample format over all its
// channels, so a stereo float frame takes 8 bytes, while reads are counted in frames. Most checks
// turn on converting between the two.
class DecodingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenOutput(OutputChoice::Manual)); }
    void TearDown() override { CloseOutput(); }

    // Reads on from the stream's present position until a read gives 0 or less, and leaves the
    // stream at its end, so a caller must seek before reading again. `channels` must be the
    // stream's own count: it sizes the block for 4096 frames and turns the frames got into floats.
    static std::vector<float> readAll(Handle stream, int channels) {
        std::vector<float> all;
        std::vector<float> block(4096 * static_cast<size_t>(channels));
        int got = 0;
        while ((got = ReadChannelData(stream, block.data(), 4096)) > 0)
            all.insert(all.end(), block.begin(), block.begin() + got * channels);
        return all;
    }
};

// `frames` counts sample frames, not single samples, so a length in bytes needs the channel count
// and the sample size as factors.
struct LengthCase {
    const char* file;
    int rate;
    int channels;
    qint64 frames;         // as mpg123 (MP3) or soxi (OGG, WAV) decode the file
    bool untagged = false; // MP3 without a LAME tag: mpg123 keeps the decoder delay, we do not
};

// In sample frames. It is taken off the expected count only where the other decoder left the delay
// in.
constexpr qint64 DecoderDelay = 529;

// Frames measured with `mpg123 -s FILE | wc -c` / (2 x channels) and `soxi -s FILE`.
const LengthCase lengthCases[] = {
    {"mp3/xing.mp3", 44100, 2, 89856, true},
    {"mp3/no-tags.mp3", 44100, 2, 2435},
    {"mp3/id3v1v2-combined.mp3", 44100, 2, 5760, true},
    {"mp3/bad-xing.mp3", 44100, 2, 4608, true},
    {"mp3/vbri.mp3", 44100, 2, 19584, true},
    {"mp3/silence-44-s-mpeg2.mp3", 24000, 2, 88433},
    {"mp3/silence-44-s-mpeg25.mp3", 12000, 2, 44217},
    {"mp3/empty_10sec.mp3", 8000, 1, 81792, true},
    {"mp3/audacious-trailing-id32-apev2.mp3", 16000, 1, 16111},
    {"cdg/Weatherly - Danny Boy.mp3", 44100, 2, 9642240},
    {"ogg/bell.oga", 44100, 2, 6151},
    {"ogg/empty.ogg", 44100, 2, 162496},
    {"ogg/multipage-setup.ogg", 44100, 2, 182080},
    {"wav/question.wav", 44100, 2, 2674},
};

TEST_F(DecodingTest, LengthsMatchOtherDecoders) {
    for (const LengthCase& c : lengthCases) {
        SCOPED_TRACE(c.file);
        const QString path = test::testData(QString::fromUtf8(c.file));
        CANTEREL_REQUIRE_TESTDATA(path);
        const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
        ASSERT_NE(stream, 0u);
        ChannelInfo info;
        ASSERT_TRUE(GetChannelInfo(stream, info));
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        // For xing.mp3 this expects 89856 - 529 = 89327 frames, times 2 channels and 4 bytes a
        // float: 714616 bytes. A file not marked untagged is compared with its measured count as
        // it stands.
        EXPECT_EQ(ChannelLength(stream),
                  (c.frames - (c.untagged ? DecoderDelay : 0)) * c.channels * 4);
        EXPECT_TRUE(FreeStream(stream));
    }
}

TEST_F(DecodingTest, ByteCountsFollowTheSampleFormat) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    ASSERT_TRUE(test::WriteRampWav(path, 44100, 2, 44100));
    // The same file is opened twice, so only the sample format can make the byte counts differ: 2
    // bytes a sample without the float flag, 4 with it.
    const Handle shorts = CreateFileStream(path, StreamDecode);
    const Handle floats = CreateFileStream(path, StreamDecode | SampleFloat);
    EXPECT_EQ(ChannelLength(shorts), 44100 * 2 * 2);
    EXPECT_EQ(ChannelLength(floats), 44100 * 2 * 4);
    EXPECT_FLOAT_EQ(BytesToSeconds(shorts, 44100 * 2 * 2), 1.0f);
    // 176400 bytes are a whole second of the 16-bit stream above but only half a second of the
    // float stream.
    EXPECT_FLOAT_EQ(BytesToSeconds(floats, 44100 * 4), 0.5f);
    EXPECT_EQ(SecondsToBytes(floats, 0.5f), 44100 * 4);
    EXPECT_EQ(BytesToSeconds(floats, 0), 0.0f);
}

TEST_F(DecodingTest, SeekingThenReadingGivesTheSamplesAtThatPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    ASSERT_TRUE(test::WriteRampWav(path, 44100, 2, 3 * 44100));
    const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
    // The start, odd places inside and the last three frames: 3 * 44100 - 3 leaves exactly as many
    // frames as the read below asks for.
    for (const int frame : {0, 1, 4410, 44100, 2 * 44100 + 17, 3 * 44100 - 3}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(SeekChannel(stream, qint64(frame) * 8));
        EXPECT_EQ(ChannelPosition(stream), qint64(frame) * 8);
        float data[6] = {};
        // A read may give fewer frames than asked for, so one is enough here, and the position
        // must move on by what was really got.
        const int got = ReadChannelData(stream, data, 3);
        ASSERT_GE(got, 1);
        // The ramp holds the frame's number divided by RampScale in both channels, so a sample
        // itself tells which frame it came from.
        EXPECT_EQ(data[0] * test::RampScale, frame);
        EXPECT_EQ(data[1] * test::RampScale, frame);
        EXPECT_EQ(ChannelPosition(stream), qint64(frame + got) * 8);
    }
    // One frame beyond the end must be refused, not moved back to the end.
    EXPECT_FALSE(SeekChannel(stream, qint64(3 * 44100 + 1) * 8));
}

// Compressed formats: a seek lands on exactly the sample a continuous decode gives there.
TEST_F(DecodingTest, CompressedSeekingIsSampleExact) {
    // An MPEG-1 Layer III frame holds 1152 samples, hence the neighbours 1151 and 1152. In the
    // long song 9,642,208 + 32 is 9,642,240, its full length, so that read ends on the last frame.
    struct SeekCase {
        const char* file;
        std::vector<int> frames;
    };
    // The long song's places lie pieces of the file apart, forwards and back.
    const SeekCase cases[] = {
        {"mp3/xing.mp3", {0, 1151, 1152, 30000, 77777}},
        {"ogg/multipage-setup.ogg", {0, 1151, 1152, 30000, 77777}},
        {"cdg/Weatherly - Danny Boy.mp3", {9'000'000, 0, 4'321'987, 4'300'000, 9'642'208, 1152}},
    };
    for (const auto& [file, frames] : cases) {
        SCOPED_TRACE(file);
        const QString path = test::testData(QString::fromUtf8(file));
        CANTEREL_REQUIRE_TESTDATA(path);
        const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
        ASSERT_NE(stream, 0u);
        // The continuous decode is the reference. It leaves the stream at its end, so the first
        // seek below always goes backwards.
        const std::vector<float> all = readAll(stream, 2);
        ASSERT_EQ(qint64(all.size()) * 4, ChannelLength(stream));
        for (const int frame : frames) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(SeekChannel(stream, qint64(frame) * 8));
            float data[64] = {};
            // All 32 frames must come in one read: a short one would leave zeros in `data` to be
            // compared.
            ASSERT_EQ(ReadChannelData(stream, data, 32), 32);
            for (int i = 0; i < 64; ++i)
                ASSERT_FLOAT_EQ(data[i], all[size_t(frame) * 2 + i]) << "sample " << i;
        }
    }
}

// Two encodings of one click at frame 4000 (made with an outside encoder, with and without its
// tag that names the encoder's delay). Position 0 is the first real sample: with the tag the click
// stays at 4000; without it only the decoder's own delay can go, the encoder's 576 frames stay.
TEST_F(DecodingTest, DecoderDelayIsRemoved) {
    // Not __FILE__: a compiler cache may make it relative to a folder the test does not run in.
    const QDir fixtures(QStringLiteral(CANTEREL_TESTS_DIR "/platform/audio/fixtures"));
    // Without the tag the file decodes to 14976 frames, 13 whole blocks of 1152. Less 529 that
    // leaves 14447, with the click at 4000 + 576 = 4576.
    const struct {
        const char* file;
        qint64 frames;
        int click;
    } cases[] = {{"click-tagged.mp3", 13230, 4000},
                 {"click-untagged.mp3", 14976 - DecoderDelay, 4576}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Handle stream = CreateFileStream(fixtures.filePath(QString::fromUtf8(c.file)),
                                               StreamDecode | SampleFloat);
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(ChannelLength(stream), c.frames * 4);
        const std::vector<float> all = readAll(stream, 1);
        // The files are mono, so an index into `all` is a frame number. The first sample louder
        // than 0.3 marks the click, and the few frames of tolerance allow for lossy coding
        // blurring its edge.
        const auto loud =
            std::find_if(all.begin(), all.end(), [](float v) { return std::abs(v) > 0.3f; });
        ASSERT_NE(loud, all.end());
        EXPECT_NEAR(loud - all.begin(), c.click, 5);
    }
}

// Odd and broken files either give no stream or decode to their end without trouble.
TEST_F(DecodingTest, MalformedFilesFailOrDecodeWhatTheyHold) {
    const struct {
        const char* file;
        bool opens;
    } cases[] = {
        {"mp3/emptyfile.mp3", false},
        {"mp3/too-short.mp3", false},
        {"mp3/bad-xing.mp3", true},
        {"mp3/vbri.mp3", true},
        {"mp3/apev2-lyricsv2.mp3", true},
        {"mp3/id3v22-test.mp3", true},
        {"midi/test.mid", false},
        {"kar/twinkle.kar", false},
        {"cdg/sample_project_04.cdg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = test::testData(QString::fromUtf8(c.file));
        CANTEREL_REQUIRE_TESTDATA(path);
        const Handle stream = CreateFileStream(path, StreamDecode | SampleFloat);
        EXPECT_EQ(stream != 0, c.opens);
        if (stream == 0) continue;
        ChannelInfo info;
        ASSERT_TRUE(GetChannelInfo(stream, info));
        const std::vector<float> all = readAll(stream, info.channels);
        // A damaged header must not show in the length: what is announced has to equal what is
        // decoded.
        EXPECT_EQ(qint64(all.size()) * 4, ChannelLength(stream));
        FreeStream(stream);
    }
    EXPECT_EQ(CreateFileStream("/nonexistent/file.mp3", StreamDecode), 0u);
}

// Damaged copies made here: cut short, a header that claims far more than the file holds, noise.
TEST_F(DecodingTest, DamagedCopiesDecodeWhatTheyHold) {
    const QString mp3 = test::testData("mp3/xing.mp3");
    const QString wav = test::testData("wav/question.wav");
    CANTEREL_REQUIRE_TESTDATA(mp3);
    CANTEREL_REQUIRE_TESTDATA(wav);
    QTemporaryDir dir;
    // Keeps the first `keep` bytes, then lets `damage` change them; with 0 the damage builds the
    // whole content. The checks are EXPECT because ASSERT cannot return from a lambda that gives a
    // value. `out` closes as it goes out of scope, so the bytes are written before the file is
    // decoded.
    auto copy = [&](const QString& from, const QString& name, qsizetype keep,
                    const std::function<void(QByteArray&)>& damage) {
        QFile in(from);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll().left(keep);
        damage(bytes);
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const auto none = [](QByteArray&) {};
    const QString files[] = {
        copy(mp3, "cut.mp3", 3000, none),
        copy(wav, "cut.wav", 1000, none),
        copy(wav, "claims.wav", 1000,
             [](QByteArray& b) {
                 // A WAV chunk's name is followed by its size in four little-endian bytes. They
                 // are replaced by a size just under 2 GiB, with the rest of the file left in
                 // place.
                 const qsizetype data = b.indexOf("data");
                 if (data >= 0) b.replace(data + 4, 4, QByteArray("\xf0\xff\xff\x7f", 4));
             }),
        copy(mp3, "noise.mp3", 0,
             [](QByteArray& b) {
                 // The fixed seed gives the same noise in every run. The top byte is used because
                 // the low bits of such a generator repeat after short periods.
                 quint32 x = 12345;
                 for (int i = 0; i < 65536; ++i) {
                     x = x * 1664525u + 1013904223u;
                     b.append(char(x >> 24));
                 }
             }),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const Handle stream = CreateFileStream(file, StreamDecode | SampleFloat);
        // Refusing a damaged file is as good a result as decoding it.
        if (stream == 0) continue;
        ChannelInfo info;
        ASSERT_TRUE(GetChannelInfo(stream, info));
        const std::vector<float> all = readAll(stream, info.channels);
        // Unlike the whole files above, a damaged one may give less than its announced length, but
        // never more.
        EXPECT_LE(qint64(all.size()) * 4, ChannelLength(stream));
        // The limit is four seconds of 44.1 kHz stereo floats, 1411200 bytes, far below what the
        // false WAV header claims.
        EXPECT_LE(ChannelLength(stream), 4 * 44100 * 2 * 4) << "length bounded by the file";
        FreeStream(stream);
    }
}

} // namespace
} // namespace canterel::platform::audio
