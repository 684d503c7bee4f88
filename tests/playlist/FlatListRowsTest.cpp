/*
 * Checks how playlist rows are sorted, shuffled, removed and moved, with no widget involved. The
 * calls change the rows in place, and the RowMap they hand back gives at index i the new index of
 * the row that was at i, or -1 if it is gone. The cursor, the playing mark and the selection flags
 * have to follow their entries, not stay at their indexes. RowsOf builds a list from short texts
 * and Texts reads the order back for comparison.
 */
#include "playlist/FlatListRows.h"

#include <QMap>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace canterel {
namespace {

// Time is the same for each row and the path is made from the text, so equal texts give rows equal
// in every part: only their order can tell them apart.
FlatListRows RowsOf(std::initializer_list<const char*> texts) {
    FlatListRows rows;
    for (const char* text : texts)
        rows.append({QString::fromLatin1(text), QStringLiteral("03:05"),
                     QStringLiteral("/m/") + QString::fromLatin1(text)});
    return rows;
}

QStringList Texts(const FlatListRows& rows) {
    QStringList texts;
    for (int i = 0; i < rows.count(); ++i)
        texts << rows.row(i).ItemText;
    return texts;
}

TEST(FlatListRows, SortsByCharacterCodesBothWays) {
    FlatListRows rows = RowsOf({"C", "b", "Z", "B", "A"});
    rows.sortByText(true);
    // Capitals come before small letters by code, Z being 90 and b 98, so b ends up last, unlike
    // in a dictionary.
    EXPECT_EQ(Texts(rows), QStringList({"A", "B", "C", "Z", "b"}));
    rows.sortByText(false);
    EXPECT_EQ(Texts(rows), QStringList({"b", "Z", "C", "B", "A"}));
}

TEST(FlatListRows, SortKeepsEqualTextsInOrderAndFlagsWithTheirRows) {
    FlatListRows rows = RowsOf({"B", "A", "B", "A"});
    rows.setSelected(2, true);
    const RowMap map = rows.sortByText(true);
    // The B at 0 goes to 2, the A at 1 to 0, the B at 2 to 3 and the A at 3 to 1. The flag set on
    // row 2 therefore turns up on row 3.
    EXPECT_EQ(map, RowMap({2, 0, 3, 1}));
    EXPECT_EQ(rows.row(3).ItemPath, QStringLiteral("/m/B"));
    EXPECT_TRUE(rows.selected(3));
    EXPECT_EQ(rows.firstSelected(), 3);
}

TEST(FlatListRows, CursorAndPlayingRowFollowTheirEntriesThroughASortEvenWithDuplicates) {
    FlatListRows rows = RowsOf({"B", "A", "B", "C"});
    rows.setPlaying(0); // the first of two equal rows
    rows.setCursor(3);
    rows.sortByText(true);
    EXPECT_EQ(rows.playing(), 1);
    EXPECT_EQ(rows.cursor(), 3);
    // Falling order is C, B, B, A, with the two equal rows still in their earlier order. Simply
    // reversing the rising list would put the playing row at 2 instead of 1.
    rows.sortByText(false);
    EXPECT_EQ(rows.playing(), 1);
    EXPECT_EQ(rows.cursor(), 0);
}

TEST(FlatListRows, ShuffleIsAPermutationThatKeepsThePlayingMarkOnItsEntry) {
    std::mt19937 engine(7);
    // Gives a number from 0 to bound - 1; the distribution includes both its ends. The fixed seed
    // makes a run repeatable.
    const RandomSource random = [&engine](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(engine);
    };
    FlatListRows rows;
    for (int i = 0; i < 500; ++i)
        rows.append({QString::number(i), {}, QString::number(i)});
    rows.setPlaying(123);
    rows.setCursor(7);
    const RowMap map = rows.shuffle(random);
    QStringList texts = Texts(rows);
    EXPECT_NE(texts.first(), QStringLiteral("0"));
    // Sorted as numbers, since as text "10" would come before "2". The result has to be 0 to 499
    // again, so no row was lost or doubled.
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(texts[i], QString::number(i));
    EXPECT_EQ(rows.row(rows.playing()).ItemText, QStringLiteral("123"));
    EXPECT_EQ(rows.row(rows.cursor()).ItemText, QStringLiteral("7"));
    EXPECT_EQ(map[123], rows.playing());
}

TEST(FlatListRows, ShuffleDrawsEveryOrderOfThreeRowsAlike) {
    std::mt19937 engine(11);
    const RandomSource random = [&engine](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(engine);
    };
    QMap<QString, int> seen;
    for (int round = 0; round < 6000; ++round) {
        FlatListRows rows = RowsOf({"a", "b", "c"});
        rows.shuffle(random);
        ++seen[Texts(rows).join(QString())];
    }
    // The map holds just the orders that came up, so one never drawn shows here and not in the
    // loop below.
    ASSERT_EQ(seen.size(), 6);
    for (int count : seen)
        EXPECT_NEAR(count, 1000, 150);
}

TEST(FlatListRows, RemovingSelectedRowsMovesThePlayingMarkWithItsRow) {
    FlatListRows rows = RowsOf({"a", "b", "c", "d", "e"});
    rows.setPlaying(3);
    rows.setCursor(1);
    rows.setSelected(0, true);
    const RowMap map = rows.removeSelected();
    // Rows 0 and 1 both go though only row 0 was flagged by hand: the cursor row goes with the
    // selected ones. The playing row then moves from 3 to 1.
    EXPECT_EQ(map, RowMap({-1, -1, 0, 1, 2}));
    EXPECT_EQ(Texts(rows), QStringList({"c", "d", "e"}));
    EXPECT_EQ(rows.playing(), 1);
    EXPECT_EQ(rows.cursor(), -1);
    EXPECT_EQ(rows.firstSelected(), -1);

    rows.setSelected(1, true);
    rows.removeSelected();
    EXPECT_EQ(rows.playing(), -1);
}

TEST(FlatListRows, MovingSelectedRowsDownAndUp) {
    FlatListRows rows = RowsOf({"a", "b", "c", "d", "e"});
    rows.setSelected(2, true);
    rows.setSelected(3, true);
    rows.setPlaying(4);
    const RowMap down = rows.moveSelectedDown();
    EXPECT_EQ(Texts(rows), QStringList({"a", "b", "e", "c", "d"}));
    // The block c, d moves down by one and e jumps over it, from 4 to 2, taking the playing mark
    // along.
    EXPECT_EQ(down, RowMap({0, 1, 3, 4, 2}));
    EXPECT_EQ(rows.playing(), 2);
    // An empty map means that nothing moved.
    EXPECT_TRUE(rows.moveSelectedDown().isEmpty()) << "the last row is selected";

    rows.setCursor(3);
    rows.moveSelectedUp();
    EXPECT_EQ(Texts(rows), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(rows.cursor(), 2);
    EXPECT_EQ(rows.playing(), 4);
}

} // namespace
} // namespace canterel
