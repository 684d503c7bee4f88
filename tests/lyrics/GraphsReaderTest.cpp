/*
 * Checks how the picture and colour block of a song file is read. LoadGraphs finds the block in
 * the file and ParseGraphs reads its lines into the globals Graphs and Pictures; a successful read
 * also sets SongTitle and the PictureTimeline, which orders the pictures by time. The globals are
 * reset before each test, and some tests put stale values in them to see them cleared. Lists count
 * from 1, so UpperBound is the number of entries.
 */
#include "lyrics/GraphsReader.h"

#include "LyricsTestFiles.h"
#include "lyrics/PicturePath.h"
#include "lyrics/PictureTimelineBuilder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Crlf;

class GraphsReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
    // Relative picture paths are resolved against this by text alone; the folder need not exist.
    const QString folder = QStringLiteral("/songs");
};

TEST_F(GraphsReaderTest, ReadsEveryKey) {
    const QByteArray block =
        Crlf({"#CTRGraphs", "#ARTIST=Some One", "#TITLE= A title ", "#PICTURE=pics\\back.jpg",
              "#FORE COLOR=255", "#HIGHLIGHT COLOR=65280", "#OUTLINE COLOR 1=1",
              "#OUTLINE COLOR 2=2.5", "#OUTLINE COLOR 3=3.5", "#OUTLINE COLOR 4=abc",
              "#BACK COLOR=16711680", "#ALIGNMENT=2", "#LAYOUT=1"}) +
        "#End CTRGraphs";
    ASSERT_TRUE(ParseGraphs(QString::fromLatin1(block), folder));
    EXPECT_EQ(Graphs.Artist, "Some One");
    // Spaces around a value are kept.
    EXPECT_EQ(Graphs.Title, " A title ");
    EXPECT_EQ(Graphs.Picture, "/songs/pics/back.jpg");
    EXPECT_EQ(Graphs.ForeColor, 255);
    EXPECT_EQ(Graphs.HighlightColor, 65280);
    EXPECT_EQ(Graphs.OutlineColor1, 1);
    // 2.5 becomes 2 while 3.5 becomes 4.
    EXPECT_EQ(Graphs.OutlineColor2, 2); // halves to even
    EXPECT_EQ(Graphs.OutlineColor3, 4);
    EXPECT_EQ(Graphs.OutlineColor4, 0); // no digits: black, not "unset"
    EXPECT_EQ(Graphs.BackColor, 16711680);
    EXPECT_EQ(Graphs.Alignment, 2);
    EXPECT_EQ(Graphs.Layout, 1);
    // Artist and title are joined by a bar, with the title's spaces left in.
    EXPECT_EQ(SongTitle, "Some One| A title ");
}

TEST_F(GraphsReaderTest, KeyLineShapes) {
    // An empty value is ignored; the first character and the one after the key are not looked at.
    ASSERT_TRUE(ParseGraphs(
        QString::fromLatin1(Crlf({"#CTRGraphs", "#ARTIST=", "xTITLE:Name", "#LAYOUT=3"})), folder));
    EXPECT_TRUE(Graphs.Artist.isEmpty());
    EXPECT_EQ(Graphs.Title, "Name");
    EXPECT_EQ(Graphs.Layout, 3);
}

TEST_F(GraphsReaderTest, ImageLinesByFieldCount) {
    struct Case {
        const char* line;
        // Fields are split at "%". Two, four, five or more are accepted, with anything past the
        // fifth ignored; one or three are malformed. So is a number that does not parse or is too
        // large, such as 99999 in the fourth field, while 12.5 is rounded to 12.
        bool wellFormed;
        KaraokePicture picture;
    } cases[] = {
        {"#IMAGE=a.jpg", false, {}},
        {"#IMAGE=a.jpg%12", true, {"/songs/a.jpg", 12, "", "", 0}},
        {"#IMAGE=a.jpg%12%Fade", false, {}},
        {"#IMAGE=a.jpg%12.5%Fade%5", true, {"/songs/a.jpg", 12, "Fade", "", 5}},
        {"#IMAGE=/p/a.jpg%3%Wipe%7%Left", true, {"/p/a.jpg", 3, "Wipe", "Left", 7}},
        {"#IMAGE=a.jpg%3%Wipe%7%Left%extra", true, {"/songs/a.jpg", 3, "Wipe", "Left", 7}},
        {"#IMAGE=a.jpg%3%Wipe%fast", false, {}},
        {"#IMAGE=a.jpg%99999999999", false, {}},
        {"#IMAGE=a.jpg%3%Wipe%99999", false, {}},
        // No "=": the first field is shorter than the "#IMAGE=" it should start with.
        {"#IMAGE%5%Fade%3", false, {}},
        {"#IMAGE=%5", true, {"/songs", 5, "", "", 0}},
    };
    for (const Case& c : cases) {
        // The malformed line comes first: it drops what was read and reading goes on.
        const QByteArray block = Crlf({"#CTRGraphs", c.line, "#ARTIST=after"});
        // A single malformed line does not make the whole read fail.
        ASSERT_TRUE(ParseGraphs(QString::fromLatin1(block), folder)) << c.line;
        EXPECT_EQ(Graphs.Artist, "after");
        if (c.wellFormed) {
            ASSERT_EQ(Pictures.UpperBound(), 1) << c.line;
            EXPECT_EQ(Pictures[1], c.picture) << c.line;
        } else {
            EXPECT_EQ(Pictures.UpperBound(), 0) << c.line;
        }
    }
}

TEST_F(GraphsReaderTest, FirstMalformedLineResetsSecondEndsTheReading) {
    // The colour 1e12 is out of range, which makes its line malformed. The artist and the first
    // picture read before it are dropped; the title and second picture after it stay.
    const QByteArray once = Crlf({"#CTRGraphs", "#ARTIST=lost", "#IMAGE=a.jpg%1",
                                  "#FORE COLOR=1e12", "#TITLE=kept", "#IMAGE=b.jpg%2"});
    ASSERT_TRUE(ParseGraphs(QString::fromLatin1(once), folder));
    EXPECT_TRUE(Graphs.Artist.isEmpty());
    // -1 marks a colour that was not set.
    EXPECT_EQ(Graphs.ForeColor, -1);
    EXPECT_EQ(Graphs.Title, "kept");
    ASSERT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(Pictures[1].Path, "/songs/b.jpg");
    EXPECT_EQ(PictureTimeline.UpperBound(), 1);
    EXPECT_EQ(SongTitle, "kept");

    // A marker value: a read that ends in failure must not touch the title.
    SongTitle = "before";
    const QByteArray twice =
        Crlf({"#CTRGraphs", "#ALIGNMENT=40000", "#TITLE=t", "#IMAGE=x", "#ARTIST=never"});
    // 40000 is too large for the alignment and is the first malformed line; "#IMAGE=x", without a
    // time, is the second. Reading stops there, so the artist is never reached, but the title read
    // in between stays.
    EXPECT_FALSE(ParseGraphs(QString::fromLatin1(twice), folder));
    EXPECT_EQ(Graphs.Title, "t");
    EXPECT_TRUE(Graphs.Artist.isEmpty());
    EXPECT_EQ(SongTitle, "before");
}

TEST_F(GraphsReaderTest, ThirtyImagesAllCountInTimeOrder) {
    QByteArray block = Crlf({"#CTRGraphs", "#ARTIST=a", "#TITLE=t", "#PICTURE=p.jpg",
                             "#FORE COLOR=1", "#HIGHLIGHT COLOR=2", "#OUTLINE COLOR 1=3",
                             "#OUTLINE COLOR 2=4", "#OUTLINE COLOR 3=5", "#OUTLINE COLOR 4=6",
                             "#BACK COLOR=7", "#ALIGNMENT=1", "#LAYOUT=2"});
    // 7 and 30 share no factor, so i * 7 % 30 gives each time from 0 to 29 exactly once but out of
    // order: 0, 7, 14, 21, 28, 5 and so on.
    for (int i = 0; i < 30; ++i)
        block += "#IMAGE=pic" + QByteArray::number(i) + ".jpg%" + QByteArray::number((i * 7) % 30) +
                 "%Fade%5\r\n";
    block += "#End CTRGraphs";
    ASSERT_TRUE(ParseGraphs(QString::fromLatin1(block), folder));
    ASSERT_EQ(Pictures.UpperBound(), 30);
    ASSERT_EQ(PictureTimeline.UpperBound(), 30);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(PictureTimeline[i].Time, i - 1);
        // The timeline holds indexes into Pictures, which keeps the order of the file.
        EXPECT_EQ(Pictures[PictureTimeline[i].Picture].Time, i - 1);
    }
    EXPECT_EQ(Graphs.Layout, 2);
}

TEST_F(GraphsReaderTest, TimelineClampsNegativeTimesAndKeepsListOrderForEqualTimes) {
    for (int time : {5, -3, 0, 5, 2})
        Pictures.Append(KaraokePicture{"p", time, {}, {}, 0});
    BuildPictureTimeline();
    // Pairs of time and index into Pictures. The -3 at index 2 counts as 0 and comes before index
    // 3, which is 0 itself; the two fives keep their order, 1 then 4.
    const std::vector<PictureTimelineEntry> expected{{0, 0}, {0, 2}, {0, 3},
                                                     {2, 5}, {5, 1}, {5, 4}};
    EXPECT_EQ(PictureTimeline.Elements(), expected);
    // Only the timeline is clamped; the picture keeps its own time.
    EXPECT_EQ(Pictures[2].Time, -3);

    // Building from an empty list must also clear the entries of the earlier build.
    Pictures.Clear();
    BuildPictureTimeline();
    EXPECT_EQ(PictureTimeline.UpperBound(), 0);
}

TEST_F(GraphsReaderTest, ResolvesPicturePaths) {
    // A leading slash or a drive letter makes a path absolute, but a single leading backslash is
    // still taken as relative to the folder. Backslashes become slashes and ".." is resolved.
    struct Case {
        const char* folder;
        const char* path;
        const char* resolved;
    } cases[] = {
        {"/songs", "a.jpg", "/songs/a.jpg"},
        {"/songs", "pics\\a.jpg", "/songs/pics/a.jpg"},
        {"/songs", "\\pics\\a.jpg", "/songs/pics/a.jpg"},
        {"/songs", "/home/u/a.jpg", "/home/u/a.jpg"},
        {"/songs", "C:\\pics\\a.jpg", "C:/pics/a.jpg"},
        {"/", "a.jpg", "/a.jpg"},
        {"/songs/", "../a.jpg", "/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.folder, c.path), c.resolved) << c.path;
}

TEST_F(GraphsReaderTest, LoadGraphsFindsTheBlockAtTheStartOfALine) {
    test::SongFolder dir;
    const QByteArray block = Crlf({"#CTRGraphs", "#ARTIST=first"}) + "#End CTRGraphs";
    // The later block starts its own line and wins over the one before it.
    const QByteArray later =
        Crlf({"#CTRGraphs", "#ARTIST=last", "#IMAGE=pics\\a.jpg%4"}) + "#End CTRGraphs";
    const QString song = dir.write("song.mp3", "ID3audio\xff\xfb" + block + "\r\n" + later + "TAG");
    LoadGraphs(song);
    EXPECT_EQ(Graphs.Artist, "last");
    // The kept text runs from the start marker through the end marker; the trailing "TAG" is left
    // out.
    EXPECT_EQ(SongFileText, QString::fromLatin1(later));
    ASSERT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(Pictures[1].Path, QDir(dir.path("")).filePath("pics/a.jpg"));
    EXPECT_EQ(SongTitle, "last");

    // The end marker must start a line. Without a block no song keeps its text: an audio song
    // can be hundreds of megabytes, a MIDI song tens.
    ResetLyricsModel();
    const QByteArray glued = "audio#CTRGraphs\r\n#ARTIST=x #End CTRGraphs";
    for (const char* name : {"glued.mp3", "glued.mid"}) {
        SongFileText = "stale";
        // The length 9 is given because the header bytes contain NULs that would otherwise end the
        // string early. The end marker in the glued text follows a space, not a line break.
        LoadGraphs(dir.write(QString::fromLatin1(name), QByteArray("MThd\0\0\0\x06\xff", 9) + glued));
        EXPECT_TRUE(Graphs.Artist.isEmpty()) << name;
        EXPECT_TRUE(SongFileText.isEmpty()) << name;
    }

    // End marker before the start marker: nothing is kept.
    Graphs.Artist = "stale";
    LoadGraphs(dir.write("swapped.mp3", "\r\n#End CTRGraphs\r\n#CTRGraphs\r\n#ARTIST=x\r\n"));
    EXPECT_TRUE(Graphs.Artist.isEmpty());
}

TEST_F(GraphsReaderTest, LoadGraphsOfMissingOrOddFiles) {
    test::SongFolder dir;
    Graphs.Artist = "stale";
    // A file that cannot be read still clears what the previous song left.
    LoadGraphs(dir.path("missing.mp3"));
    EXPECT_TRUE(Graphs.Artist.isEmpty());
    LoadGraphs(dir.path("")); // a folder
    LoadGraphs(dir.write("empty.mp3", ""));
    EXPECT_TRUE(SongFileText.isEmpty());
    // The start marker is the last thing in the file, with no line after it to read.
    LoadGraphs(dir.write("end.mp3", "audio\r\n#CTRGraphs"));
    EXPECT_EQ(Pictures.UpperBound(), 0);
    LoadGraphs(dir.write("crlf.mp3", "#CTRGraphs\r\n\r\n\r\n\r\n#End CTRGraphs"));
    // A block of blank lines leaves every field at its default.
    EXPECT_EQ(Graphs, SongGraphs{});
}

} // namespace
} // namespace canterel
