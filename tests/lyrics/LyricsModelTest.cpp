#include "lyrics/LyricsModel.h"

#include "lyrics/WidestLine.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Width = number of characters, so the tests decide which line is widest.
class CharCountMeasurer final : public LineMeasurer {
public:
    double Width(const QString& text) const override { return text.size() * scale; }
    double scale = 1.0;
};

Syllable syl(const QString& line, const QString& text, double time, bool end = false) {
    return Syllable{line, text, time, end};
}

class LyricsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSongLyrics();
        ResetGraphs();
        WidestLine.clear();
        KokLyrics = false;
    }
};

TEST_F(LyricsModelTest, ClearedSyllablesKeepTheBlankPlaceholder) {
    Syllables.Append(syl("a", "a", 1));
    Syllables.Writable(0).Time = 7; // only the KOK reader writes here; Clear makes it blank again
    SongTitle = "x";
    ClearSongLyrics();
    EXPECT_EQ(Syllables.UpperBound(), 0);
    EXPECT_FALSE(Syllables.HasItems());
    EXPECT_EQ(Syllables[0], Syllable{});
    EXPECT_TRUE(SongTitle.isEmpty());
    EXPECT_TRUE(FindWidestLine().isEmpty());
}

// A copy of the lyrics shares them until one of the two changes: the editor hands its list to
// the player after every edit, and a copy each would double a long song's memory.
TEST_F(LyricsModelTest, ACopySharesTheSyllablesUntilEitherChanges) {
    SyllableArray list;
    list.Append(syl("a b", "a ", 1));
    list.Append(syl("a b", "b", 2, true));
    SyllableArray copy = list;
    EXPECT_TRUE(copy.SharesWith(list));
    EXPECT_EQ(copy[2].Text, QStringLiteral("b")); // reading takes no copy
    EXPECT_TRUE(copy.SharesWith(list));

    copy.Writable(2).Text = QStringLiteral("c");
    EXPECT_FALSE(copy.SharesWith(list));
    EXPECT_EQ(list[2].Text, QStringLiteral("b"));
    EXPECT_EQ(copy[2].Text, QStringLiteral("c"));
    list.Append(syl({}, "d", 3));
    EXPECT_EQ(copy.UpperBound(), 2);

    const SyllableArray moved = std::move(list);
    EXPECT_EQ(moved.UpperBound(), 3);
    EXPECT_EQ(list.UpperBound(), 0); // NOLINT(bugprone-use-after-move): the placeholder alone
    list.Append(syl({}, "e", 4));
    EXPECT_EQ(SyllableArray()[0], Syllable{}) << "the blank placeholder is never written";
    EXPECT_EQ(moved.UpperBound(), 3);
}

// The editor's tap writes one syllable into its list and the player's alike: two arrays that
// share their syllables keep sharing them, a third copy keeps what it had.
TEST_F(LyricsModelTest, SettingASyllableInTwoSharingCopiesTakesNoCopy) {
    SyllableArray list;
    for (const char* text : {"a", "b", "c"}) list.Append(syl({}, text, 0));
    SyllableArray player = list;
    list.SetBoth(player, 2, syl({}, "B", 1.5));
    EXPECT_TRUE(list.SharesWith(player));
    EXPECT_EQ(player[2], syl({}, "B", 1.5));

    const SyllableArray third = list;
    list.SetBoth(player, 3, syl({}, "C", 2));
    EXPECT_FALSE(list.SharesWith(third));
    EXPECT_EQ(list[3], syl({}, "C", 2));
    EXPECT_EQ(player[3], syl({}, "C", 2));
    EXPECT_EQ(third[3], syl({}, "c", 0));

    player = list;
    list.Insert(1, syl({}, "x", 0));
    EXPECT_EQ(list.UpperBound(), 4);
    EXPECT_EQ(list[1].Text, QStringLiteral("x"));
    EXPECT_EQ(list[2].Text, QStringLiteral("a"));
    EXPECT_EQ(player.UpperBound(), 3);
    EXPECT_EQ(player[1].Text, QStringLiteral("a"));
}

// The karaoke window keeps what it found in the player's lyrics while their revision stands:
// every call that can change them, in place or by replacing them, takes them to a new one;
// reading keeps it.
TEST_F(LyricsModelTest, EveryChangeTakesTheSyllablesToANewRevision) {
    SyllableArray other;
    other.Append(syl({}, "o", 1));
    const std::pair<const char*, std::function<void(SyllableArray&)>> changes[] = {
        {"Writable", [](SyllableArray& a) { a.Writable(1).Time = 9; }},
        {"WritableLast", [](SyllableArray& a) { a.WritableLast().Text = QStringLiteral("z"); }},
        {"Append", [](SyllableArray& a) { a.Append(syl({}, "x", 3)); }},
        {"Insert", [](SyllableArray& a) { a.Insert(1, syl({}, "x", 0)); }},
        {"Resize", [](SyllableArray& a) { a.Resize(5); }},
        {"WritableElements", [](SyllableArray& a) { a.WritableElements().pop_back(); }},
        {"Clear", [](SyllableArray& a) { a.Clear(); }},
        {"copy", [&](SyllableArray& a) { a = other; }},
        {"move", [](SyllableArray& a) { a = SyllableArray(); }},
        {"SetBoth in place",
         [](SyllableArray& a) {
             SyllableArray sharing = a;
             sharing.SetBoth(a, 1, syl({}, "t", 4));
         }},
        {"SetBoth on a copy",
         [](SyllableArray& a) {
             SyllableArray sharing = a;
             const SyllableArray third = a;
             sharing.SetBoth(a, 1, syl({}, "t", 4));
         }},
    };
    for (const auto& [what, change] : changes) {
        SyllableArray list;
        list.Append(syl({}, "a", 1));
        list.Append(syl({}, "b", 2));
        const quint64 revision = list.Revision();
        (void)list[1];
        (void)list.Last();
        (void)list.Elements();
        EXPECT_EQ(list.Revision(), revision) << what;
        change(list);
        EXPECT_NE(list.Revision(), revision) << what;
    }
    SyllableArray moved;
    const quint64 revision = other.Revision();
    moved = std::move(other);
    // The array moved from holds the placeholder alone, at a new revision.
    EXPECT_NE(other.Revision(), revision); // NOLINT(bugprone-use-after-move)
}

TEST_F(LyricsModelTest, ResetGraphsLeavesLyricsAlone) {
    Syllables.Append(syl("a", "a", 1));
    SongTitle = "t";
    WidestLine = "w";
    KokLyrics = true;
    Graphs.Artist = "x";
    Graphs.ForeColor = 255;
    Pictures.Append(KaraokePicture{"/p.jpg", 3, {}, {}, 0});
    EditPictures.Append(KaraokePicture{});
    PictureTimeline.Append(PictureTimelineEntry{3, 1});
    ResetGraphs();
    EXPECT_EQ(Graphs, SongGraphs{});
    EXPECT_EQ(Graphs.ForeColor, -1);
    EXPECT_EQ(Graphs.Layout, -1);
    EXPECT_EQ(Pictures.UpperBound(), 0);
    EXPECT_EQ(EditPictures.UpperBound(), 0);
    EXPECT_EQ(PictureTimeline.UpperBound(), 0);
    EXPECT_EQ(Syllables.UpperBound(), 1);
    EXPECT_EQ(SongTitle, "t");
    EXPECT_EQ(WidestLine, "w");
    EXPECT_TRUE(KokLyrics);
}

TEST_F(LyricsModelTest, ClearSongLyricsLeavesGraphsAlone) {
    Graphs.Title = "T";
    Pictures.Append(KaraokePicture{"/p.jpg", 3, {}, {}, 0});
    ClearSongLyrics();
    EXPECT_EQ(Graphs.Title, "T");
    EXPECT_EQ(Pictures.UpperBound(), 1);
}

TEST_F(LyricsModelTest, WidestLineFirstOfEqualWidthsWins) {
    CharCountMeasurer measurer;
    Syllables.Append(syl("abc", "abc", 1, true));
    Syllables.Append(syl("wxyz", "wx", 2));
    Syllables.Append(syl("wxyz", "yz", 3, true));
    Syllables.Append(syl("WXYZ", "WXYZ", 4));
    EXPECT_EQ(FindWidestLine(measurer), "wxyz");
}

TEST_F(LyricsModelTest, WidestLineComparesRoundedWidthsAndSkipsZero) {
    CharCountMeasurer measurer;
    measurer.scale = 0.5; // "ab" = 1.0, "abc" = 1.5 -> 2, "abcde" = 2.5 -> 2 (halves to even)
    Syllables.Append(syl("", "", 1));
    Syllables.Append(syl("abc", "abc", 2));
    Syllables.Append(syl("abcde", "abcde", 3));
    EXPECT_EQ(FindWidestLine(measurer), "abc");

    ClearSongLyrics();
    Syllables.Append(syl("", "x", 1));
    EXPECT_TRUE(FindWidestLine(measurer).isEmpty());
}

// A line of any length is measured on its first MostMeasuredCharacters: far wider than a
// screen, it still wins, and an absurd one costs no more than that.
TEST_F(LyricsModelTest, AVeryLongLineIsMeasuredOnItsBeginning) {
    class Longest final : public LineMeasurer {
    public:
        double Width(const QString& text) const override {
            longest = std::max(longest, text.size());
            return text.size();
        }
        mutable qsizetype longest = 0;
    } measurer;
    const QString absurd(MostMeasuredCharacters * 40, u'a');
    Syllables.Append(syl("short", "short", 1, true));
    Syllables.Append(syl(absurd, "a", 2));
    Syllables.Append(syl(absurd, "a", 3, true));
    EXPECT_EQ(FindWidestLine(measurer), absurd);
    EXPECT_EQ(measurer.longest, MostMeasuredCharacters);
}

TEST_F(LyricsModelTest, InstalledMeasurerReplacesTheFont) {
    CharCountMeasurer measurer;
    Syllables.Append(syl("iiiiiiii", "iiiiiiii", 1));
    Syllables.Append(syl("WWW", "WWW", 2));
    {
        ScopedLineMeasurer scoped(measurer);
        EXPECT_EQ(FindWidestLine(), "iiiiiiii");
    }
    // The karaoke font prints three W wider than eight i.
    EXPECT_EQ(FindWidestLine(), "WWW");
}

} // namespace
} // namespace canterel
