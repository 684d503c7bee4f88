/*
 * Tests ParseLrs, which reads a block of bracketed times and texts into the shared lyrics model.
 * The block is cut into lines at CR LF, lines that are empty or start with "#" are skipped, and
 * the rest is cut at "[". A malformed part rejects the whole block and leaves the model empty,
 * which is why some tests plant old values first.
 */
#include "lyrics/LrsReader.h"

#include "LyricsTestFiles.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

using test::Timed;
using test::TimedSyllables;

class LrsReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLyricsModel(); }
};

TEST_F(LrsReaderTest, ReadsSyllablesLinesAndLineTexts) {
    // The comma in 2,25 serves as decimal point. "lo " ends its line because another line of
    // syllables follows; "world" in the last line stays unmarked although a line break comes after
    // it.
    ASSERT_TRUE(ParseLrs(u"#Canterel\r\n[1.5]Hel[2,25]lo \r\n[3]world\r\n"));
    const std::vector<Timed> expected{
        {1.5, "Hel", false}, {2.25, "lo ", true}, {3, "world", false}};
    EXPECT_EQ(TimedSyllables(), expected);
    EXPECT_EQ(Syllables[1].LineText, "Hello ");
    EXPECT_EQ(Syllables[2].LineText, "Hello ");
    EXPECT_EQ(Syllables[3].LineText, "world");
    EXPECT_EQ(Syllables[0], Syllable{});
    EXPECT_FALSE(WidestLine.isEmpty());
}

TEST_F(LrsReaderTest, EmptyBlockIsReadWithoutSyllables) {
    Syllables.Append(Syllable{"x", "x", 1, false});
    SongTitle = "old";
    EXPECT_TRUE(ParseLrs(u"#Canterel\r\n"));
    EXPECT_EQ(Syllables.UpperBound(), 0);
    EXPECT_TRUE(SongTitle.isEmpty());
}

TEST_F(LrsReaderTest, SkipsMarkerEmptyAndHashLines) {
    EXPECT_TRUE(ParseLrs(u"#Canterel\r\n\r\n#comment [x\r\n[1]a\r\n\r\n"));
    EXPECT_EQ(TimedSyllables(), (std::vector<Timed>{{1, "a", false}}));
}

TEST_F(LrsReaderTest, BlockWithLineFeedsOnlyIsOneSkippedLine) {
    // Without CR LF the block is a single line that starts with "#", so it is skipped and the
    // parse still succeeds.
    EXPECT_TRUE(ParseLrs(u"#Canterel\n[1]a\n[2]b\n"));
    EXPECT_EQ(Syllables.UpperBound(), 0);
}

TEST_F(LrsReaderTest, MalformedPartRejectsTheWholeBlock) {
    const char16_t* blocks[] = {
        u"#Canterel\r\n[1]ok\r\nlead[2]x\r\n", // text before the first "[" without "]"
        u"#Canterel\r\n[1]a[b\r\n",            // a part without "]"
        u"#Canterel\r\n[]a\r\n",               // nothing between "[" and "]"
    };
    for (const char16_t* block : blocks) {
        Syllables.Append(Syllable{"x", "x", 1, false});
        WidestLine = "w";
        EXPECT_FALSE(ParseLrs(block)) << QString::fromUtf16(block).toStdString();
        EXPECT_EQ(Syllables.UpperBound(), 0);
        EXPECT_TRUE(WidestLine.isEmpty());
    }
}

TEST_F(LrsReaderTest, TimesTakeTheFirstCommaAsDecimalPoint) {
    // The number at the front counts and the rest is ignored: 1,2,3 becomes 1.2,3 and reads as
    // 1.2, 12abc as 12, and x as 0. &H10 is read as hexadecimal 16.
    struct Case {
        const char16_t* time;
        double seconds;
    } cases[] = {{u"1,5", 1.5}, {u"1.5", 1.5}, {u"1,2,3", 1.2}, {u"x", 0},     {u"12abc", 12},
                 {u" 7", 7},    {u"-2", -2},   {u"&H10", 16},   {u"1e2", 100}, {u"3]", 3}};
    for (const Case& c : cases) {
        const QString block = QStringLiteral("#Canterel\r\n[") + QString::fromUtf16(c.time) +
                              QStringLiteral("]a\r\n");
        ASSERT_TRUE(ParseLrs(block)) << block.toStdString();
        EXPECT_DOUBLE_EQ(Syllables[1].Time, c.seconds) << block.toStdString();
    }
}

TEST_F(LrsReaderTest, TextKeepsFurtherClosingBrackets) {
    ASSERT_TRUE(ParseLrs(u"#Canterel\r\n[1]a]b [2]c\r\n"));
    EXPECT_EQ(Syllables[1].Text, "a]b ");
}

TEST_F(LrsReaderTest, LineEndingInBracketRunsOnIntoTheNextLine) {
    // The "[" at the end of the first line keeps "b" from being marked as a line end, yet the line
    // texts still break there, into "ab" and "c".
    ASSERT_TRUE(ParseLrs(u"#Canterel\r\n[1]a[2]b[\r\n[3]c\r\n[4]d\r\n"));
    const std::vector<Timed> expected{
        {1, "a", false}, {2, "b", false}, {3, "c", true}, {4, "d", false}};
    EXPECT_EQ(TimedSyllables(), expected);
    EXPECT_EQ(Syllables[2].LineText, "ab");
    EXPECT_EQ(Syllables[3].LineText, "c");
}

TEST_F(LrsReaderTest, BadInputGivesNoCrash) {
    QString hugeLine = u"#Canterel\r\n"_qs;
    hugeLine += QString(10'000'000, u'[');
    hugeLine += QStringLiteral("\r\n");
    // Nothing at all stands between these brackets, so the parts are skipped; the empty time in
    // "[]a" is an error instead.
    EXPECT_TRUE(ParseLrs(hugeLine));
    EXPECT_EQ(Syllables.UpperBound(), 0);

    QString manyParts = u"#Canterel\r\n"_qs;
    for (int i = 0; i < 200'000; ++i)
        manyParts += QStringLiteral("[1]a");
    EXPECT_TRUE(ParseLrs(manyParts));
    EXPECT_EQ(Syllables.UpperBound(), 200'000);

    EXPECT_TRUE(ParseLrs(u"#Canterel\r\n\r\n\r\n\r\n"));
    // The length of 22 takes in both NUL characters. The last line has no "]" and so rejects the
    // block.
    EXPECT_FALSE(ParseLrs(QStringView(u"#Canterel\r\n[1]\0a\r\nx\0\r\n", 22)));
}

} // namespace
} // namespace canterel
