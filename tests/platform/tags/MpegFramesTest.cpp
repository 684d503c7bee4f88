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
