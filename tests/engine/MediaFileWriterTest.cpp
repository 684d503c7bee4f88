/*
 * Exercises storing a marked block of text at the end of an MP3 file's content, ahead of its ID3v1
 * tag. A table test covers the pure byte function, and the fixture tests run the file functions on
 * a generated song in a temporary folder. Success is judged by the exact bytes around the block,
 * failure by an error text and an unchanged original. Several tests also list the folder, so a
 * temporary file left behind fails them.
 */
#include "engine/MediaFileWriter.h"

#include "MP3ClassFixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::readFile;
using test::sha1;
using test::lockFolder;
using test::writeFile;

const QByteArray Start = "#Canterel";
const QByteArray End = "#End Canterel";

QByteArray lyricsBlock(const QByteArray& line) {
    return Start + "\r\n" + line + "\r\n" + End + "\r\n";
}

// Whatever precedes the old start marker stays, then CR LF and the new block follow. The tail
// counts from just after the end marker, so it includes the old block's own closing CR LF:
// "\r\nxy", four bytes, is dropped, while the longer "\r\n#CTRGraphs..." is kept and closed with
// CR LF. Markers that are incomplete or in the wrong order count as content.
TEST(ReplaceTailBlock, PlacesTheBlock) {
    const QByteArray block = lyricsBlock("0,5 La");
    const struct {
        const char* name;
        QByteArray content;
        QByteArray result;
    } cases[] = {
        {"no block", "AUDIO", "AUDIO\r\n" + block},
        {"old block", "AUDIO\r\n" + lyricsBlock("old"), "AUDIO\r\n\r\n" + block},
        {"kept tail", "AUDIO" + lyricsBlock("old") + "#CTRGraphs\r\n#End CTRGraphs",
         "AUDIO\r\n" + block + "\r\n#CTRGraphs\r\n#End CTRGraphs\r\n"},
        {"short tail dropped", "AUDIO" + lyricsBlock("old") + "xy", "AUDIO\r\n" + block},
        {"start without end", "AUDIO" + Start + "\r\nold", "AUDIO" + Start + "\r\nold\r\n" + block},
        {"end before start", "AUDIO" + End + "mid" + Start + "old",
         "AUDIO" + End + "mid" + Start + "old\r\n" + block},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceTailBlock(c.content, Start, End, block), c.result) << c.name;
}

class MediaFileWriterTest : public ::testing::Test {
protected:
    // The order of these members matters: path is initialised from dir, audio and tag, so it must
    // be declared after them.
    QTemporaryDir dir;
    const QByteArray audio = test::mpegFrames(20);
    const QByteArray tag = test::id3v1Tag("Title", "Artist", 200);
    QString path = writeFile(dir.filePath("song.mp3"), audio + tag);

    // Hidden and system files are listed too, since a temporary file with a leading dot would
    // otherwise go unseen.
    QStringList folderEntries() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(MediaFileWriterTest, BlockGoesBetweenAudioAndTagByteForByte) {
    const QByteArray block = lyricsBlock("1,25 Hel");
    ASSERT_TRUE(WriteTailBlock(path, Start, End, block).ok);
    const QByteArray once = readFile(path);
    EXPECT_EQ(sha1(once.first(audio.size())), sha1(audio));
    EXPECT_EQ(sha1(once.last(tag.size())), sha1(tag));
    EXPECT_EQ(once.sliced(audio.size(), once.size() - audio.size() - tag.size()), "\r\n" + block);

    // Saving again replaces the block; the file grows by the one CR LF written in front.
    ASSERT_TRUE(WriteTailBlock(path, Start, End, block).ok);
    const QByteArray twice = readFile(path);
    // The first save's CR LF lies before the start marker, so the second save keeps it as content
    // and adds its own.
    EXPECT_EQ(twice.size(), once.size() + 2);
    EXPECT_EQ(sha1(twice.first(audio.size())), sha1(audio));
    EXPECT_EQ(sha1(twice.last(tag.size())), sha1(tag));
    EXPECT_EQ(folderEntries(), QStringList{"song.mp3"});
}

TEST_F(MediaFileWriterTest, FileWithoutTagGetsNone) {
    const QString bare = writeFile(dir.filePath("bare.mp3"), audio);
    ASSERT_TRUE(WriteTailBlock(bare, Start, End, lyricsBlock("x")).ok);
    EXPECT_EQ(readFile(bare), audio + "\r\n" + lyricsBlock("x"));
}

TEST_F(MediaFileWriterTest, FailedWriteLeavesTheOriginal) {
    const QByteArray before = sha1(readFile(path));
    MediaWriteResult result;
    {
        // Room for half the file: the temporary copy fails half-way, as on a full disk.
        test::FileSizeLimit limit(audio.size() / 2);
        // The limit ends with the inner braces, so the checks below read the file without it.
        result = WriteTailBlock(path, Start, End, lyricsBlock("x"));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(sha1(readFile(path)), before);
    EXPECT_EQ(folderEntries(), QStringList{"song.mp3"});
}

TEST_F(MediaFileWriterTest, MissingFileOrFolderIsAnError) {
    const MediaWriteResult missing =
        WriteTailBlock(dir.filePath("missing.mp3"), Start, End, lyricsBlock("x"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("missing.mp3"));
    EXPECT_FALSE(WriteMediaFile(dir.filePath("no/such/folder.mp3"), {audio}).ok);
}

TEST_F(MediaFileWriterTest, ReadOnlyFolderIsAnError) {
    if (!lockFolder(dir.path(), true)) GTEST_SKIP() << "cannot make a folder read-only here";
    const MediaWriteResult result = WriteTailBlock(path, Start, End, lyricsBlock("x"));
    // The folder is unlocked before the checks, so that the temporary folder can be removed even
    // when one fails.
    lockFolder(dir.path(), false);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readFile(path), audio + tag);
    EXPECT_EQ(folderEntries(), QStringList{"song.mp3"});
}

TEST_F(MediaFileWriterTest, KeepsPermissions) {
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(path, permissions);
    ASSERT_TRUE(WriteTailBlock(path, Start, End, lyricsBlock("x")).ok);
    // The mask keeps Qt's owner, group and other bits and leaves out the user bits (0x0700), which
    // describe the current user and were not set here. The expected value is 0x6040.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, permissions & 0x7077);
}

TEST_F(MediaFileWriterTest, RewriteSeesContentWithoutTheTag) {
    QByteArray seen;
    ASSERT_TRUE(RewriteMediaContent(path, [&](const QByteArray& content) {
                    seen = content;
                    // The returned bytes replace only the content; the tag is put back behind
                    // them.
                    return content.left(10);
                }).ok);
    EXPECT_EQ(seen, audio);
    EXPECT_EQ(readFile(path), audio.left(10) + tag);
}

} // namespace
} // namespace canterel
