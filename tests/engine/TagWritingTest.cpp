/*
 * Builds small MP3 files in a temporary folder, changes their tags through MP3Class, and reads the
 * result back from disk. The checks use a second MP3Class, the raw bytes or TagLib, so they show
 * what was written and not what the writing object remembers. The songs are laid out as an ID3v2
 * tag, the audio frames and a 128-byte ID3v1 tag, and the audio must come through each change
 * intact. RemoveBaseTag and SaveBaseTag work as a pair on one object, which carries the removed
 * tag between the two calls.
 */
#include "engine/TagWriting.h"

#include "MP3ClassFixtures.h"
#include "engine/MP3Class.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace canterel {
namespace {

using test::readFile;
using test::sha1;
using test::writeFile;

// Reads a file into a new object. The object is a snapshot: after a write, the tests call this
// again to see what the file now holds.
MP3Class readTags(const QString& path) {
    MP3Class info;
    info.setFilename(path);
    info.ReadFile();
    info.ReadTag();
    return info;
}

// Fields ending in 1 go to the ID3v1 tag and those ending in 2 to the ID3v2 tag. Their values
// differ, so a text written to the wrong tag shows up.
Id3TagTexts fullTexts() {
    Id3TagTexts t;
    t.title1 = "One";
    t.artist1 = "Singer";
    t.album1 = "Album";
    t.year1 = "2001";
    t.comment1 = "c1";
    t.genre1 = "Rock";
    t.track1 = "3/12";
    t.title2 = "Two";
    t.artist2 = "Singer Two";
    t.album2 = "Album Two";
    t.year2 = "2002";
    t.comment2 = "c2";
    t.genre2 = "Pop";
    t.track2 = "5/9";
    t.composer = "Composer";
    t.originalArtist = "Original";
    t.copyright = "(c) Someone";
    t.link = "https://example.org/";
    t.encoder = "Encoder";
    return t;
}

class TagWritingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QByteArray audio = test::mpegFrames(12);

    // Gives the song both tags with different titles and artists, so a test can tell which tag a
    // value came from. Genre 200 is a number without a name.
    QString songWithBothTags(const char* name = "song.mp3") {
        platform::tags::Id3v2Fields v2;
        v2.title = "V2 Title";
        v2.artist = "V2 Artist";
        return writeFile(dir.filePath(name), test::id3v2Tag(dir, v2) + audio +
                                                 test::id3v1Tag("V1 Title", "V1 Artist", 200));
    }
};

// The whole name must match, with its case and without extra spaces: "Rock" gives 17, while "rock"
// and "Rock " give 255, the answer for a name that is not found. An empty name gives 255 as well.
TEST(GenreIdFromName, ExactNamesOnly) {
    const struct {
        const char* name;
        qint16 id;
    } cases[] = {{"Blues", 0},  {"Classic", 1},        {"Rock", 17}, {"Dance Hall", 125},
                 {"rock", 255}, {"Classic Rock", 255}, {"", 255},    {"Rock ", 255}};
    for (const auto& c : cases)
        EXPECT_EQ(GenreIdFromName(c.name), c.id) << c.name;
}

// Because the fields alone cannot express genre 200, giving the file back byte for byte means the
// object has to keep the removed tag's bytes. RemoveBaseTag returns the tag's name, and
// SaveBaseTag writes only for that name: "something else" leaves the file without its last 128
// bytes.
TEST_F(TagWritingTest, RemoveAndSaveBaseTagGiveTheTagBackByteForByte) {
    const QString path = songWithBothTags();
    const QByteArray original = readFile(path);
    MP3Class info = readTags(path);
    EXPECT_EQ(info.Genre1(), ""); // genre 200 has no name, but must survive
    EXPECT_EQ(info.RemoveBaseTag(), "ID3v1");
    EXPECT_EQ(readFile(path), original.chopped(128));
    info.SaveBaseTag("something else");
    EXPECT_EQ(readFile(path), original.chopped(128));
    info.SaveBaseTag("ID3v1");
    EXPECT_EQ(sha1(readFile(path)), sha1(original));
}

TEST_F(TagWritingTest, SaveBaseTagWithoutARemovedTagBuildsItFromTheFields) {
    const QString path = songWithBothTags();
    MP3Class info = readTags(path);
    // The tag is cut off without RemoveBaseTag, so the object has the fields it read but no
    // removed tag to put back. SaveBaseTag then has to build a new one.
    writeFile(path, readFile(path).chopped(128));
    info.SaveBaseTag("ID3v1");
    const MP3Class back = readTags(path);
    EXPECT_EQ(back.Title1(), "V1 Title");
    EXPECT_EQ(back.Track1(), "4");
    EXPECT_EQ(back.Album1(), "Album");
}

// Without an ID3v1 tag the returned name is empty and no audio bytes are cut from the end.
TEST_F(TagWritingTest, RemoveBaseTagWithoutATag) {
    const QString path = writeFile(dir.filePath("bare.mp3"), audio);
    MP3Class info = readTags(path);
    EXPECT_EQ(info.RemoveBaseTag(), "");
    EXPECT_EQ(readFile(path), audio);
}

TEST_F(TagWritingTest, SaveId3TagWritesBothTags) {
    const QString path = songWithBothTags();
    MP3Class info = readTags(path);
    EXPECT_EQ(info.SaveId3Tag(fullTexts()), Id3TagsSaved);
    const MP3Class back = readTags(path);
    EXPECT_EQ(back.Title1(), "One");
    // ID3v1 stores the track as a number, so "3/12" comes back as "3"; ID3v2 stores text and keeps
    // "5/9" whole.
    EXPECT_EQ(back.Track1(), "3");
    EXPECT_EQ(back.Genre1(), "Rock");
    EXPECT_EQ(back.Title2(), "Two");
    EXPECT_EQ(back.Track2(), "5/9");
    EXPECT_EQ(back.Genre2(), "Pop");
    EXPECT_EQ(back.Composer(), "Composer");
    EXPECT_EQ(back.url(), "https://example.org/");
    // With both tags present, the general title is the one from ID3v2.
    EXPECT_EQ(back.Title(), "Two");
    const QByteArray bytes = readFile(path);
    EXPECT_NE(bytes.indexOf(audio), -1);
}

// Empty texts remove both tags and leave just the audio. A second call finds nothing to remove and
// reports that as unchanged, not as saved.
TEST_F(TagWritingTest, SaveId3TagRemovesAndReportsNothingToDo) {
    const QString path = songWithBothTags();
    MP3Class info = readTags(path);
    EXPECT_EQ(info.SaveId3Tag({}), Id3TagsSaved);
    EXPECT_EQ(readFile(path), audio);
    EXPECT_EQ(info.SaveId3Tag({}), Id3TagsUnchanged);
    EXPECT_EQ(readFile(path), audio);
}

// A composer with no other ID3v2 text counts as an empty ID3v2 tag, so the old one is removed and
// the composer is not stored. The track and genre left empty read back as "0" and "".
TEST_F(TagWritingTest, ComposerAloneDoesNotKeepAnId3v2Tag) {
    const QString path = songWithBothTags();
    MP3Class info = readTags(path);
    Id3TagTexts texts;
    texts.title1 = "Only v1";
    texts.composer = "Composer";
    EXPECT_EQ(info.SaveId3Tag(texts), Id3TagsSaved);
    const MP3Class back = readTags(path);
    EXPECT_FALSE(back.ID3v2Exist());
    EXPECT_EQ(back.Title1(), "Only v1");
    EXPECT_EQ(back.Track1(), "0");
    EXPECT_EQ(back.Genre1(), "");
}

TEST_F(TagWritingTest, OtherFramesAndTheTagVersionSurvive) {
    // The frame is added with TagLib because the edited texts have no field for it. The tag takes
    // ownership of the frame, and the inner block closes the file before MP3Class opens it.
    // Version 2.4 is chosen so that a rewrite in another version would show in the header check.
    const QString path = writeFile(dir.filePath("bpm.mp3"), audio);
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        auto* bpm = new TagLib::ID3v2::TextIdentificationFrame("TBPM");
        bpm->setText("120");
        file.ID3v2Tag(true)->addFrame(bpm);
        file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
    }
    MP3Class info = readTags(path);
    EXPECT_EQ(info.SaveId3Tag(fullTexts()), Id3TagsSaved);
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    ASSERT_TRUE(file.hasID3v2Tag());
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 4u);
    EXPECT_EQ(file.ID3v2Tag()->frameList("TBPM").size(), 1u);
}

TEST_F(TagWritingTest, FailedWriteIsReportedAndLeavesTheFile) {
    const QString path = songWithBothTags();
    const QByteArray before = readFile(path);
    MP3Class info = readTags(path);
    qint16 result = 0;
    {
        // With half the song's size as the limit, the new file cannot be written in full. The
        // inner block lifts the limit before the results are checked.
        test::FileSizeLimit limit(before.size() / 2);
        result = info.SaveId3Tag(fullTexts());
    }
    EXPECT_EQ(result, Id3TagsNotWritten);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(TagWritingTest, RealFileKeepsItsVersionAndAudio) {
    const QString source = test::testData("mp3/id3v22-test.mp3");
    CANTEREL_REQUIRE_TESTDATA(source);
    const QString path = writeFile(dir.filePath("v22.mp3"), readFile(source));
    // The old and new tags can differ in length, so each file's audio is taken from behind its own
    // leading tag before the two are compared.
    const qint64 oldTag = platform::tags::LeadingId3v2Size(readFile(path));
    const QByteArray audioPart = readFile(path).sliced(oldTag);
    MP3Class info = readTags(path);
    Id3TagTexts texts;
    texts.title2 = "New title";
    EXPECT_EQ(info.SaveId3Tag(texts), Id3TagsSaved);
    const QByteArray after = readFile(path);
    EXPECT_EQ(after[3], 3); // v2.2 cannot be written; v2.3 is the nearest
    EXPECT_EQ(sha1(after.sliced(platform::tags::LeadingId3v2Size(after))), sha1(audioPart));
    EXPECT_EQ(readTags(path).Title(), "New title");
}

} // namespace
} // namespace canterel
