/*
 * Runs LoadLyrics3 on small songs written to a temporary folder and checks the global lyrics model
 * it fills. Load writes the bytes, points CurrentTag at the file and reads it, while Version2
 * wraps lyrics in a well-formed block. The tests cover both block versions, which one wins, and
 * what a read without lyrics clears or keeps. Because the model and CurrentTag are global, each
 * test starts from a reset model and drops its tag at the end.
 */
#include "lyrics/Lyrics3Reader.h"

#include "LyricsTestFiles.h"
#include "engine/MP3Class.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Timed;
using test::TimedSyllables;

// A Lyrics3 v2 block: its fields (only LYR read here), the size digits and the end mark.
QByteArray Version2(const QByteArray& lyrics) {
    // Ten bytes of lyrics give 10 bytes of IND field, 8 of LYR header and 10 of text, 28 in all.
    // The size digits also count the 11 bytes of LYRICSBEGIN, so they read 000039.
    const QByteArray fields =
        "IND0000210LYR" + QByteArray::number(lyrics.size()).rightJustified(5, '0') + lyrics;
    return "LYRICSBEGIN" + fields + QByteArray::number(fields.size() + 11).rightJustified(6, '0') +
           "LYRICS200";
}

class Lyrics3ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    void TearDown() override { CurrentTag.reset(); }

    // Each call overwrites the same song.mp3 and does not reset the model, so a second Load in one
    // test also shows that the reader drops the syllables of the first.
    bool Load(const QByteArray& song) {
        CurrentTag = std::make_unique<MP3Class>();
        CurrentTag->setFilename(dir.write("song.mp3", song));
        OpenSongTags = CurrentTag->TagNames();
        return LoadLyrics3(CurrentTag->Filename());
    }

    void GivePictures() {
        Pictures.Append(KaraokePicture{"/a.jpg", 4, {}, {}, 0});
        PictureTimeline.Append(PictureTimelineEntry{4, 1});
    }

    test::SongFolder dir;
};

TEST_F(Lyrics3ReaderTest, Version2LyricsAreReadLikeLrc) {
    // The later line stands first in the block, yet the syllables come out by time: 1, 1.5, then
    // 2. The inner <00:01.50> splits Hello in two, and only the second part ends the line.
    const QByteArray song = "audio" + Version2("[00:02.00]World\r\n[00:01.00]Hel<00:01.50>lo\r\n") +
                            "TAG" + QByteArray(125, ' ');
    ASSERT_TRUE(Load(song));
    ASSERT_EQ(Syllables.UpperBound(), 3);
    EXPECT_EQ(TimedSyllables()[0], (Timed{1, "Hel", false}));
    EXPECT_EQ(TimedSyllables()[1], (Timed{1.5, "lo", true}));
    // What follows the last lyric line up to the end mark belongs to its text.
    EXPECT_TRUE(Syllables[3].Text.startsWith(QStringLiteral("World")));
    EXPECT_EQ(Syllables[1].LineText, "Hello");
    EXPECT_EQ(SongTitle, "song");
}

TEST_F(Lyrics3ReaderTest, LyricsWithoutTimeTagsGiveNothing) {
    EXPECT_FALSE(Load("audio" + Version2("Just words\r\nmore words")));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(Lyrics3ReaderTest, Version1WhenVersion2GivesNothing) {
    EXPECT_TRUE(Load("audioLYRICSBEGIN[00:03.00]one line\r\nLYRICSEND"));
    EXPECT_EQ(TimedSyllables(), (std::vector<Timed>{{3, "one line", true}}));
    // An older version 2 end mark before the begin mark does not stop the version 1 try.
    EXPECT_TRUE(Load("LYRICS200 audio LYRICSBEGIN[00:04.00]v1LYRICSEND"));
    EXPECT_EQ(TimedSyllables(), (std::vector<Timed>{{4, "v1", true}}));
}

TEST_F(Lyrics3ReaderTest, Version2FirstWhenBothMarksStand) {
    EXPECT_TRUE(Load("LYRICSBEGIN[00:05.00]v2 LYRICSEND LYRICS200"));
    ASSERT_EQ(Syllables.UpperBound(), 1);
    // LYRICS200 closes the block here, so the version 1 end mark is ordinary text and stays in the
    // syllable with the space after it.
    EXPECT_EQ(Syllables[1].Text, "v2 LYRICSEND ");
}

TEST_F(Lyrics3ReaderTest, FailedReadKeepsTheDisplaySettings) {
    GivePictures();
    Syllables.Append(Syllable{"x", "x", 1, true});
    // The end mark stands before the begin mark, so there is no block to read. The old syllable
    // goes, while the picture and its timeline entry stay.
    EXPECT_FALSE(Load("audio LYRICSEND LYRICSBEGIN[00:01.00]a"));
    EXPECT_EQ(Syllables.UpperBound(), 0);
    EXPECT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(PictureTimeline.UpperBound(), 1);

    // The same must hold when the file can't be opened at all.
    CurrentTag->setFilename(dir.path("missing.mp3"));
    EXPECT_FALSE(LoadLyrics3(CurrentTag->Filename()));
    EXPECT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(PictureTimeline.UpperBound(), 1);
}

TEST_F(Lyrics3ReaderTest, NoBlockStillSetsTitleAndTimeline) {
    GivePictures();
    // Only the timeline is emptied. The one picture left in Pictures is enough for the read to
    // build its entry again, even though the song has no block.
    PictureTimeline.Clear();
    EXPECT_FALSE(Load("plain audio"));
    EXPECT_EQ(SongTitle, "song");
    EXPECT_EQ(PictureTimeline.UpperBound(), 1);
}

TEST_F(Lyrics3ReaderTest, RealVersion2BlockWithoutLyricsField) {
    const QString path = test::testData(QStringLiteral("mp3/apev2-lyricsv2.mp3"));
    CANTEREL_REQUIRE_TESTDATA(path);
    CurrentTag = std::make_unique<MP3Class>();
    CurrentTag->setFilename(path);
    EXPECT_FALSE(LoadLyrics3(CurrentTag->Filename()));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(Lyrics3ReaderTest, BadInputIsBounded) {
    EXPECT_FALSE(Load(QByteArray(20'000'000, 'L') + "LYRICSBEGIN"));
    EXPECT_FALSE(Load("LYRICSBEGIN" + QByteArray(10'000'000, '[') + "LYRICS200"));
    // The length is given because a C string would end at the first zero byte: 11 for the begin
    // mark, 10 for the time tag, 3 odd bytes and 9 for the end mark make 33.
    EXPECT_TRUE(Load(QByteArray("LYRICSBEGIN[00:01.00]\0\xff\0LYRICSEND", 33)));
}

} // namespace
} // namespace canterel
