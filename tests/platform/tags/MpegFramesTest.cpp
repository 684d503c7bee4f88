#include "platform/tags/MpegFrames.h"

#include "platform/tags/Id3v1Tag.h"
#include "support/TestData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace canterel::platform::tags {
namespace {

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, joint stereo, original: 417-byte frames.
const QByteArray Frame128 = QByteArrayLiteral("\xFF\xFB\x90\x64") + QByteArray(413, '\0');

QByteArray frames(int count) {
    return Frame128.repeated(count);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(MpegFrames, HeaderFields) {
    const auto h = ParseMpegFrameHeader(QByteArrayLiteral("\xFF\xFB\x90\x64"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->version, MpegVersion::Mpeg1);
    EXPECT_EQ(h->layer, 3);
    EXPECT_FALSE(h->crcProtected);
    EXPECT_EQ(h->bitrateKbps, 128);
    EXPECT_EQ(h->sampleRate, 44100);
    EXPECT_EQ(h->channelMode, 1);
    EXPECT_FALSE(h->copyright);
    EXPECT_TRUE(h->original);
    EXPECT_EQ(h->frameBytes(), 417);
    EXPECT_EQ(h->samplesPerFrame(), 1152);

    // MPEG-2.5 layer III, CRC, 8 kbit/s, 8000 Hz, mono, copyright, emphasis CCITT J.17.
    const auto low = ParseMpegFrameHeader(QByteArrayLiteral("\xFF\xE2\x18\xCB"));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->version, MpegVersion::Mpeg25);
    EXPECT_TRUE(low->crcProtected);
    EXPECT_EQ(low->bitrateKbps, 8);
    EXPECT_EQ(low->sampleRate, 8000);
    EXPECT_EQ(low->channels(), 1);
    EXPECT_TRUE(low->copyright);
    EXPECT_EQ(low->emphasis, 3);
    EXPECT_EQ(low->samplesPerFrame(), 576);
    EXPECT_EQ(low->frameBytes(), 72);
}

TEST(MpegFrames, RejectsReservedAndBrokenHeaders) {
    const char* const bad[] = {
        "\xFF\xFB\x90",     // too short
        "\xFE\xFB\x90\x64", // no sync
        "\xFF\xEB\x90\x64", // reserved version
        "\xFF\xF9\x90\x64", // reserved layer
        "\xFF\xFB\x00\x64", // free format
        "\xFF\xFB\xF0\x64", // bad bit rate
        "\xFF\xFB\x9C\x64", // reserved sample rate
        "\xFF\xFB\x90\x66", // reserved emphasis
    };
    for (const char* bytes : bad)
        EXPECT_FALSE(ParseMpegFrameHeader(QByteArrayView(bytes, qstrlen(bytes))))
            << QByteArray(bytes).toHex().constData();
}

TEST(MpegFrames, WalksFramesBetweenTags) {
    const QByteArray id3v2 = QByteArrayLiteral("ID3\x03\0\0\0\0\0\x14") + QByteArray(20, '\0');
    const QByteArray data = id3v2 + QByteArray(7, 'x') + frames(10) + RenderId3v1({});
    const auto stream = ScanMpegStream(data);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->firstFrameOffset, 37);
    EXPECT_EQ(stream->frames, 10);
    EXPECT_DOUBLE_EQ(stream->seconds, 10 * 1152 / 44100.0);
    EXPECT_EQ(stream->bitrateKbps, 128);
}

TEST(MpegFrames, SkipsInfoFrameAndDamagedBytesAndDropsACutFrame) {
    QByteArray info = Frame128;
    info.replace(36, 4, "Info");
    const QByteArray data = info + frames(3) + QByteArray(50, 'z') + frames(2) + Frame128.left(100);
    const auto stream = ScanMpegStream(data);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->frames, 5);
}

TEST(MpegFrames, NoStreamInJunkTruncatedOrLyingData) {
    const QByteArray lyingTag = QByteArrayLiteral("ID3\x04\0\0\x7F\x7F\x7F\x7F") + frames(3);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray(5000, '\xFF'),
        QByteArrayLiteral("\xFF\xFB\x90\x64"), // a header alone
        Frame128 + QByteArray(300, 'x'),       // one frame followed by junk
        lyingTag,                              // the tag claims the whole file
    };
    for (const QByteArray& data : cases)
        EXPECT_FALSE(ScanMpegStream(data)) << data.size();
    EXPECT_TRUE(ScanMpegStream(Frame128)); // one frame that ends the data
}

// The bytes of a stream, counting the reads a walk makes of them.
class CountingBytes final : public MpegBytes {
public:
    explicit CountingBytes(QByteArrayView data) : bytes_(data), size_(data.size()) {}
    qint64 size() const override { return size_; }
    QByteArrayView at(qint64 offset, qint64 length) override {
        ++reads;
        return bytes_.at(offset, length);
    }
    qint64 reads = 0;

private:
    MpegMemoryBytes bytes_;
    qint64 size_;
};

// An encoder's info frame naming itself `name` ("Info" for a constant bit rate, "Xing") with a
// frame count, and a byte count unless 0.
QByteArray infoFrame(const char* name, quint32 count, quint32 bytes) {
    QByteArray info = Frame128;
    QByteArray fields = QByteArray(name) + QByteArray::fromHex(bytes ? "00000003" : "00000001");
    for (quint32 value : {count, bytes})
        for (int shift = 24; shift >= 0; shift -= 8) fields.append(char(value >> shift));
    return info.replace(36, fields.size(), fields);
}

// A stream of more than a few megabytes is measured without reading it through: by an encoder's
// header the file agrees with, or by its ends (the frames of a constant bit rate then come out
// right, past what is appended after the audio); a header the file disagrees with is passed
// over. A whole walk counts every frame, and keeps the index asked for.
TEST(MpegFrames, LongStreamsAreMeasuredByTheirHeaderOrTheirEnds) {
    constexpr quint32 Count = 25'000; // 10.4 MB, 10.9 minutes
    const QByteArray audio = frames(Count);
    const QByteArray appended = "#Canterel\r\n" + QByteArray(30'000, 'l') + "#End Canterel\r\n";
    const quint32 total = Count * 417 + 417;
    const struct {
        const char* name;
        QByteArray data;
        bool fromHeader;
    } cases[] = {
        {"info header", infoFrame("Info", Count, total) + audio + appended + RenderId3v1({}), true},
        {"xing header without bytes", infoFrame("Xing", Count, 0) + audio, true},
        {"no header", audio + appended + RenderId3v1({}), false},
        {"header of more frames than fit", infoFrame("Info", Count * 30, 0) + audio, false},
        {"header of a cut file", infoFrame("Info", Count + 2000, total + 2000 * 417) + audio, false},
        {"header of the first half", infoFrame("Info", Count / 2, Count / 2 * 417 + 417) + audio, false},
    };
    for (const auto& c : cases) {
        CountingBytes bytes(c.data);
        const auto quick = ScanMpegStream(bytes, MpegWalk::Quick);
        ASSERT_TRUE(quick) << c.name;
        EXPECT_EQ(quick->frames, Count) << c.name;
        EXPECT_DOUBLE_EQ(quick->seconds, Count * 1152 / 44100.0) << c.name;
        EXPECT_EQ(quick->bitrateKbps, 128) << c.name;
        EXPECT_EQ(quick->fromHeader, c.fromHeader) << c.name;
        EXPECT_EQ(quick->exact, c.fromHeader) << c.name;
        EXPECT_LT(bytes.reads, c.fromHeader ? 100 : qint64(Count) * 9 / 10) << c.name;

        MpegMemoryBytes whole(c.data);
        const auto walked = ScanMpegStream(whole, MpegWalk::Whole, 1000);
        ASSERT_TRUE(walked) << c.name;
        EXPECT_EQ(walked->frames, Count) << c.name;
        EXPECT_TRUE(walked->exact) << c.name;
        ASSERT_EQ(walked->frameOffsets.size(), Count / 1000) << c.name;
        const qint64 start = c.data.startsWith(audio.first(40)) ? 0 : 417;
        EXPECT_EQ(walked->frameOffsets[1], start + 1000 * 417) << c.name;
    }
    // A stream of a few megabytes is walked whatever its header says.
    const QByteArray small = infoFrame("Info", 40, 0) + frames(100);
    MpegMemoryBytes smallBytes(small);
    const auto smallQuick = ScanMpegStream(smallBytes, MpegWalk::Quick);
    ASSERT_TRUE(smallQuick);
    EXPECT_EQ(smallQuick->frames, 100);
    EXPECT_FALSE(smallQuick->fromHeader);
}

TEST(MpegFrames, Texts) {
    EXPECT_EQ(MpegVersionText(MpegVersion::Mpeg1), "MPEG 1.0");
    EXPECT_EQ(MpegVersionText(MpegVersion::Mpeg2), "MPEG 2.0");
    EXPECT_EQ(MpegVersionText(MpegVersion::Mpeg25), "MPEG 2.5");
    EXPECT_EQ(MpegLayerText(2), "Layer 2");
    EXPECT_EQ(MpegChannelModeText(1), "Joint Stereo");
    EXPECT_EQ(MpegChannelModeText(2), "Dual Channel");
    EXPECT_EQ(MpegEmphasisText(0), "None");
    EXPECT_EQ(MpegEmphasisText(1), "50/15 ms");
    EXPECT_EQ(MpegEmphasisText(3), "CCITT J.17");
}

TEST(MpegFrames, RealFiles) {
    const QString xing = test::testData("mp3/xing.mp3");
    CANTEREL_REQUIRE_TESTDATA(xing);
    const struct {
        const char* file;
        qint64 frames;
        MpegVersion version;
        int sampleRate;
    } cases[] = {
        {"mp3/xing.mp3", 78, MpegVersion::Mpeg1, 44100},
        {"mp3/empty_10sec.mp3", 142, MpegVersion::Mpeg25, 8000},
        {"mp3/silence-44-s-mpeg2.mp3", 157, MpegVersion::Mpeg2, 24000},
        {"mp3/audacious-trailing-id32-apev2.mp3", 30, MpegVersion::Mpeg2, 16000},
        {"cdg/Weatherly - Danny Boy.mp3", 8371, MpegVersion::Mpeg1, 44100},
    };
    for (const auto& c : cases) {
        const auto stream = ScanMpegStream(readAll(test::testData(c.file)));
        ASSERT_TRUE(stream) << c.file;
        EXPECT_EQ(stream->frames, c.frames) << c.file;
        EXPECT_EQ(stream->first.version, c.version) << c.file;
        EXPECT_EQ(stream->first.sampleRate, c.sampleRate) << c.file;
    }
    EXPECT_FALSE(ScanMpegStream(readAll(test::testData("ogg/empty.ogg"))));
    EXPECT_FALSE(ScanMpegStream(readAll(test::testData("kar/twinkle.kar"))));
}

} // namespace
} // namespace canterel::platform::tags
