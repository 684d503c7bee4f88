/*
 * Checks that splitting typed text into timed words and merging those words back agree on where
 * lines end. Tables of rows go through SplitText, MergeText or both, and the results are compared
 * as exact strings. The tests share no state, so they can run in any order.
 */
#include "editor/EditorText.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

struct Word {
    const char* text;
    bool isBreak;
};

SyllableArray syllablesOf(const std::vector<Syllable>& split) {
    SyllableArray syllables;
    for (const Syllable& s : split) syllables.Append(s);
    return syllables;
}

TEST(EditorText, SplitsLinesIntoWordsAndMergesThemBack) {
    // A word keeps the space that ends it, so "a  b" gives "a ", " " and "b", and "a " leaves an
    // empty last word to carry the line end. Only \r\n parts lines: a lone \r or \n, like a tab,
    // stays inside its word.
    const struct {
        const char* text;
        std::vector<Word> words;
        const char* merged;
    } cases[] = {
        {"Hello world\r\nla la", {{"Hello ", false}, {"world", true}, {"la ", false}, {"la", true}},
         "Hello world\r\nla la\r\n"},
        {"a  b", {{"a ", false}, {" ", false}, {"b", true}}, "a  b\r\n"},
        {" a", {{" ", false}, {"a", true}}, " a\r\n"},
        {"a ", {{"a ", false}, {"", true}}, "a \r\n"},
        {"one\r\n\r\ntwo", {{"one", true}, {"two", true}}, "one\r\ntwo\r\n"},
        {"one\r\n", {{"one", true}}, "one\r\n"},
        {"Yes, you!", {{"Yes, ", false}, {"you!", true}}, "Yes, you!\r\n"},
        {"a\tb c", {{"a\tb ", false}, {"c", true}}, "a\tb c\r\n"},
        {"lone\rcr\nlf", {{"lone\rcr\nlf", true}}, "lone\rcr\nlf\r\n"},
        {"[la] [", {{"la ", false}, {"", true}}, "la \r\n"},
    };
    for (const auto& c : cases) {
        const SplitResult split = SplitText(QString::fromLatin1(c.text), QString());
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(split.syllables.size(), c.words.size()) << c.text;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(split.syllables[i].Text, QString::fromLatin1(c.words[i].text)) << c.text << " word " << i;
            EXPECT_EQ(split.syllables[i].LineEnd, c.words[i].isBreak) << c.text << " word " << i;
            EXPECT_EQ(split.syllables[i].Time, 0);
        }
        // The merged text need not equal the input: the last line gains a \r\n, a blank line is
        // dropped and square brackets are gone.
        EXPECT_EQ(MergeText(syllablesOf(split.syllables)), QString::fromLatin1(c.merged)) << c.text;
    }
}

TEST(EditorText, EachRowCarriesTheTypedLine) {
    const SplitResult split = SplitText(QStringLiteral("Hello world\r\nla la"), QString());
    // Rows 0 and 1 come from the first line, so row 2 is the first "la " of the second.
    EXPECT_EQ(split.syllables[1].LineText, QStringLiteral("Hello world"));
    EXPECT_EQ(split.syllables[2].LineText, QStringLiteral("la la"));
}

TEST(EditorText, TheWidestLineCountsCharacters) {
    // Five characters beat the three of "WWW", however wide those are drawn, and on a tie the
    // earlier line stays.
    EXPECT_EQ(SplitText(QStringLiteral("WWW\r\niiiii\r\njjjjj"), QString()).widest, QStringLiteral("iiiii"));
    EXPECT_EQ(SplitText(QStringLiteral("ab"), QStringLiteral("longer")).widest, QStringLiteral("longer"));
}

TEST(EditorText, AnEmptyTextMergesALineBreakAnywhere) {
    SyllableArray syllables;
    syllables.Append(Syllable{{}, QStringLiteral("a "), 0, false});
    syllables.Append(Syllable{{}, QString(), 0, false});
    syllables.Append(Syllable{{}, QStringLiteral("b"), 0, false});
    // No row has its line end set, so the break comes from the empty row alone and none follows
    // "b".
    EXPECT_EQ(MergeText(syllables), QStringLiteral("a \r\nb"));
    EXPECT_EQ(MergeText(SyllableArray()), QString());
}

// A run of empty rows is one line break, however long: a line each would be a text block each.
TEST(EditorText, ARunOfEmptyTextsMergesOneLineBreak) {
    // A line end set on an empty row adds no second break: in the first case "a" ends its own
    // line, the three empty rows give one more \r\n, and "b" ends the last.
    const struct {
        std::vector<Word> rows;
        const char* merged;
    } cases[] = {
        {{{"a", true}, {"", false}, {"", true}, {"", false}, {"b", true}}, "a\r\n\r\nb\r\n"},
        {{{"a ", false}, {"", false}, {"", false}, {"b", false}}, "a \r\nb"},
        {{{"", false}, {"", true}, {"x", true}, {"", false}, {"y", true}, {"", true}}, "\r\nx\r\n\r\ny\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SyllableArray syllables;
        for (const Word& w : c.rows) syllables.Append(Syllable{{}, QString::fromLatin1(w.text), 0, w.isBreak});
        EXPECT_EQ(MergeText(syllables), QString::fromLatin1(c.merged)) << c.merged;
    }
    SyllableArray many;
    many.Resize(100000);
    EXPECT_EQ(MergeText(many), QStringLiteral("\r\n"));
}

} // namespace
} // namespace canterel
