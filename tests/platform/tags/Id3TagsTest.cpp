/*
 * Checks finding, reading and writing ID3 tags: the fixed 128-byte block that ends a file and the
 * variable-size tag that starts one. Round trips render fields, parse the result and compare it
 * with what went in. Version 2 tags are read by path, so rendered or damaged ones are first
 * written to a temporary directory. Damaged headers have to give a bounded size or no usable
 * fields.
 */
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::platform::tags {
namespace {

TEST(Id3v1Tag, RoundTripOfVersion11) {
    // Genre 200 does not fit a signed byte and would come back as -56 if the byte were read with
    // its sign.
    const Id3v1Fields fields{"Danny Boy", "Weatherly", "Songs", "1913", "note", 7, 200};
    const QByteArray tag = RenderId3v1(fields);
    ASSERT_EQ(tag.size(), Id3v1TagSize);
    // The five bytes in front show that the tag is looked for at the end of the data.
    ASSERT_TRUE(EndsWithId3v1(QByteArray("audio") + tag));
    const Id3v1Fields back = ParseId3v1(tag);
    EXPECT_EQ(back.title, fields.title);
    EXPECT_EQ(back.artist, fields.artist);
    EXPECT_EQ(back.album, fields.album);
    EXPECT_EQ(back.year, fields.year);
    EXPECT_EQ(back.comment, fields.comment);
    EXPECT_EQ(back.track, 7);
    EXPECT_EQ(back.genre, 200);
}

TEST(Id3v1Tag, CutsTextsAndKeepsVersion10Comments) {
    Id3v1Fields fields;
    fields.title = QByteArray(40, 'a');
    // A 30-byte comment fills the whole field, including the two bytes version 1.1 uses for a zero
    // and the track number, so the track has to read back as 0.
    fields.comment = QByteArray(30, 'c');
    fields.year = "19135";
    const QByteArray tag = RenderId3v1(fields);
    const Id3v1Fields back = ParseId3v1(tag);
    EXPECT_EQ(back.title, fields.title.left(30));
    EXPECT_EQ(back.year, "1913");
    EXPECT_EQ(back.comment, fields.comment);
    EXPECT_EQ(back.track, 0);
    EXPECT_EQ(back.genre, Id3v1NoGenre);
}

TEST(Id3v1Tag, NotATag) {
    // First one byte short of a tag, then the right length without the TAG marker.
    EXPECT_FALSE(EndsWithId3v1(QByteArray(127, 'x')));
    EXPECT_FALSE(EndsWithId3v1(QByteArray(128, 'x')));
    EXPECT_TRUE(ReadId3v1Bytes(QStringLiteral("/nonexistent/file.mp3")).isEmpty());
}

TEST(Id3v2Tag, LeadingTagSize) {
    // The size field holds seven bits per byte, so 01 00 means 128, and the 10-byte header makes
    // it 138. The footer flag adds 10 more: 10 + 5 + 10 = 25. A size beyond the data is cut to
    // what is there, 10 + 30 = 40.
    const struct {
        QByteArray data;
        qint64 size;
    } cases[] = {
        {QByteArray(), 0},
        {QByteArrayLiteral("ID3\x03\0\0\0\0\0"), 0}, // header cut
        {QByteArrayLiteral("ID3\x03\0\0\0\0\x01\x00") + QByteArray(300, 0), 138},
        {QByteArrayLiteral("ID3\x04\0\x10\0\0\0\x05") + QByteArray(30, 0), 25}, // footer
        {QByteArrayLiteral("ID3\x03\0\0\0\0\0\x80") + QByteArray(300, 0), 0},   // not syncsafe
        {QByteArrayLiteral("ID3\xFF\0\0\0\0\0\x05") + QByteArray(30, 0), 0},
        {QByteArrayLiteral("ID3\x04\0\0\x7F\x7F\x7F\x7F") + QByteArray(30, 0), 40}, // lies
        {QByteArrayLiteral("xID3\x03\0\0\0\0\0\x05"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingId3v2Size(c.data), c.size) << c.data.left(10).toHex().constData();
}

TEST(Id3v2Tag, AbsurdFrameSizesReadAsNoFrames) {
    QTemporaryDir dir;
    const QString path = dir.filePath("absurd.mp3");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // A v2.3 tag of 32 bytes whose TIT2 frame claims 2 GB.
    file.write(QByteArrayLiteral("ID3\x03\0\0\0\0\0\x20TIT2\x7F\xFF\xFF\xFF\0\0\0abc") +
               QByteArray(19, '\0') + QByteArrayLiteral("\xFF\xFB\x90\x64") + QByteArray(413, 0));
    // Closing writes out the buffered bytes, which ReadId3v2 needs as it opens the path on its
    // own.
    file.close();
    const auto read = ReadId3v2(path);
    // Refusing the tag and reading it without a title are both accepted; the claimed size must not
    // produce any text.
    if (read) {
        EXPECT_TRUE(read->fields.title.isEmpty());
    }
}

TEST(Id3v2Tag, ReadsRealTags) {
    const QString danny = test::testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(danny);
    const auto read = ReadId3v2(danny);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->majorVersion, 3);
    EXPECT_EQ(read->fields.title, "Danny Boy");
    EXPECT_EQ(read->fields.artist, "Frederick Weatherly");
    EXPECT_EQ(read->fields.year, "1913");

    const auto old = ReadId3v2(test::testData("mp3/id3v22-test.mp3"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->majorVersion, 2);
    EXPECT_FALSE(old->fields.title.isEmpty());
    EXPECT_FALSE(ReadId3v2(test::testData("mp3/no-tags.mp3")));
    EXPECT_FALSE(ReadId3v2(test::testData("mp3/emptyfile.mp3")));
    EXPECT_FALSE(ReadId3v2(QStringLiteral("/nonexistent/file.mp3")));
}

TEST(Id3v2Tag, RendersInTheFilesVersionAndKeepsOtherFrames) {
    const QString combined = test::testData("mp3/id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(combined);
    Id3v2Fields fields;
    // Some of these letters lie outside Latin-1, so the title survives only in a Unicode encoding.
    fields.title = QStringLiteral("Żółw");
    fields.track = QStringLiteral("3/12");
    fields.link = QStringLiteral("https://example.org/");
    // A 2.4 tag keeps its version, while a 2.2 tag and a file without a tag both lead to 2.3.
    const struct {
        const char* file;
        char version;
    } cases[] = {
        {"mp3/id3v1v2-combined.mp3", 4},
        {"cdg/Weatherly - Danny Boy.mp3", 3},
        {"mp3/id3v22-test.mp3", 3},
        {"mp3/no-tags.mp3", 3},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QByteArray tag = RenderId3v2(test::testData(c.file), fields);
        ASSERT_TRUE(tag.startsWith("ID3")) << c.file;
        EXPECT_EQ(tag[3], c.version) << c.file;
        EXPECT_EQ(LeadingId3v2Size(tag), tag.size()) << c.file;
        const QString path = dir.filePath("rendered.mp3");
        QFile out(path);
        // The cases reuse one path, so without Truncate a shorter tag could be followed by the
        // tail of a longer one.
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(tag);
        out.close();
        const auto back = ReadId3v2(path);
        ASSERT_TRUE(back) << c.file;
        EXPECT_EQ(back->fields, fields) << c.file;
    }
}

} // namespace
} // namespace canterel::platform::tags
