/*
 * Drives the real list widget with key and mouse events and direct calls, then reads back the
 * selection, cursor, playing row, scroll place and drawn picture. Mouse events go to the surface,
 * the child whose picture holds the rows, and keys go to the list itself. The fixture makes room
 * for ten rows, and the scroll numbers expected in the tests are counted from that. Signals are
 * gathered in vectors or counters, so their number and order can be checked as well as the final
 * state.
 */
#include "playlist/FlatList.h"

#include "ui/RecordingDialogs.h"
#include "playlist/ListSurface.h"
#include "support/TestData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace canterel {
namespace {

// A list shown offscreen with room for exactly `visible` rows.
class FlatListTest : public ::testing::Test {
protected:
    // The first size only gets the list on show; makeRoomFor then sets the height from the real
    // row height. If its assertion fails here, the test body is not run.
    void SetUp() override {
        list.resize(300, 100);
        list.show();
        makeRoomFor(10);
    }

    void makeRoomFor(int visible) {
        // The extra half row keeps the height clear of the border between two counts, so that
        // exactly the wanted number of whole rows fits.
        list.resize(300, list.RowHeight() * visible + list.RowHeight() / 2);
        QApplication::processEvents();
        ASSERT_EQ(list.VisibleRows(), visible);
    }

    // Numbering starts at 0 on each call, so a second call repeats texts and paths. Text and time
    // are both given, so the made-up paths are not read for tags.
    void addRows(int count) {
        for (int i = 0; i < count; ++i)
            list.AddItem(QStringLiteral("Song %1").arg(i), QStringLiteral("03:05"),
                         QStringLiteral("/m/%1.mp3").arg(i));
    }

    // A press and release on the visible position k of the surface.
    void click(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        // The position counts from the top visible row, not from the start of the list. The point
        // lies near the middle of that row, away from the lines shared with its neighbours.
        const QPointF at(20, list.RowHeight() * k + list.RowHeight() / 2.0 + 1);
        QMouseEvent down(QEvent::MouseButtonPress, at, list.Surface()->mapToGlobal(at), button, button,
                         modifiers);
        QApplication::sendEvent(list.Surface(), &down);
        // By the time of a release the button is no longer among those held, unlike in the press.
        QMouseEvent up(QEvent::MouseButtonRelease, at, list.Surface()->mapToGlobal(at), button,
                       Qt::NoButton, modifiers);
        QApplication::sendEvent(list.Surface(), &up);
    }

    void key(int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
    }

    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.Selected(i)) rows.push_back(i);
        return rows;
    }

    QColor pixel(int x, int y) const { return list.Surface()->picture().pixelColor(x, y); }

    FlatList list;
};

// The first argument of every emission of a list signal.
template <typename First, typename... Rest>
void Record(FlatList& list, void (FlatList::*signal)(First, Rest...), std::vector<int>& into) {
    // The slot keeps a reference to the vector, so the list must not raise the signal once that
    // vector is gone. Enum arguments are stored as their numbers, and any further arguments are
    // dropped.
    QObject::connect(&list, signal, [&into](First first, Rest...) { into.push_back(static_cast<int>(first)); });
}

TEST_F(FlatListTest, PressesSelectRowsMoveTheCursorAndRaiseEvents) {
    addRows(12);
    std::vector<int> index, mouseDown;
    Record(list, &FlatList::IndexChange, index);
    Record(list, &FlatList::MouseDown, mouseDown);

    struct Step {
        const char* what;
        int position;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
        int cursor;
        std::vector<int> indexEvents;
    };
    // The steps run in order on one list, each starting from what the last one left. A shift-click
    // replaces the selection with the range from the anchor and leaves the cursor alone; a
    // ctrl-click moves the anchor, which is why 9 after 8 gives {8, 9}. Unselecting the cursor row
    // clears the cursor and then passes it to the first row still selected, raising -1 and then 8.
    // With none left it stays at -1.
    const Step steps[] = {
        {"plain click", 3, Qt::NoModifier, {3}, 3, {3}},
        {"shift-click below the anchor", 6, Qt::ShiftModifier, {3, 4, 5, 6}, 3, {}},
        {"shift-click above the anchor", 1, Qt::ShiftModifier, {1, 2, 3}, 3, {}},
        {"ctrl-click adds a row", 8, Qt::ControlModifier, {1, 2, 3, 8}, 3, {}},
        {"shift-click ranges from the new anchor", 9, Qt::ShiftModifier, {8, 9}, 3, {}},
        {"ctrl-click on the unselected cursor row selects it", 3, Qt::ControlModifier, {3, 8, 9}, 3, {}},
        {"ctrl-click on the cursor row hands the cursor on", 3, Qt::ControlModifier, {8, 9}, 8, {-1, 8}},
        {"plain click again", 4, Qt::NoModifier, {4}, 4, {4}},
        {"ctrl-click on the only selected row", 4, Qt::ControlModifier, {}, -1, {-1}},
    };
    for (const Step& step : steps) {
        index.clear();
        mouseDown.clear();
        click(step.position, step.modifiers);
        EXPECT_EQ(selectedRows(), step.selected) << step.what;
        EXPECT_EQ(list.ListIndex(), step.cursor) << step.what;
        EXPECT_EQ(index, step.indexEvents) << step.what;
        // Each press raises MouseDown once, with 1 for the left button whatever keys are held.
        EXPECT_EQ(mouseDown, std::vector<int>({1})) << step.what;
    }
}

TEST_F(FlatListTest, RightPressesAndPressesOutsideTheRowsChangeNothing) {
    addRows(3);
    click(1);
    std::vector<int> mouseDown;
    Record(list, &FlatList::MouseDown, mouseDown);
    click(2, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selectedRows(), std::vector<int>({1}));
    // A right press on a row is still reported, as 2, but leaves the selection as it was.
    EXPECT_EQ(mouseDown, std::vector<int>({2}));

    mouseDown.clear();
    click(5); // below the last of three rows
    EXPECT_EQ(selectedRows(), std::vector<int>({1}));
    EXPECT_TRUE(mouseDown.empty());
}

TEST_F(FlatListTest, DoubleClickAndEnterMakeTheCursorRowThePlayingRow) {
    addRows(6);
    std::vector<int> doubled;
    Record(list, &FlatList::DblClick, doubled);
    click(1);
    // The double click lands at y = 5, in row 0, while the cursor is on row 1. Row 1 has to become
    // the playing row, so the cursor decides and not the pointer.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(20, 5), QPointF(20, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.Surface(), &twice);
    EXPECT_EQ(list.CurrentPlaying(), 1);
    click(4);
    key(Qt::Key_Return);
    EXPECT_EQ(list.CurrentPlaying(), 4);
    // The signal carries the playing row from before the change: none at first, then row 1.
    EXPECT_EQ(doubled, std::vector<int>({-1, 1}));

    click(4, Qt::ControlModifier); // the cursor row unselected: Enter does nothing
    list.SetListIndex(-1);
    key(Qt::Key_Return);
    EXPECT_EQ(doubled.size(), 2);
}

TEST_F(FlatListTest, UpAndDownKeysMoveTheCursorAndScrollAtTheEdge) {
    addRows(15);
    // With no cursor yet, the first Down puts it on row 0 instead of moving on to row 1.
    key(Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(selectedRows(), std::vector<int>({0}));
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 10);
    // Rows 0 to 9 fit, so reaching row 10 scrolls by just one. The scroll bar's value has to agree
    // with the top row.
    EXPECT_EQ(list.TopIndex(), 1);
    EXPECT_EQ(list.value(), 1);
    // More presses than there are rows above: the cursor stops at row 0 and does not fall off to
    // -1.
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(selectedRows(), std::vector<int>({0}));
}

TEST_F(FlatListTest, DeleteRemovesTheSelectedRowsAndThePlayingMarkFollows) {
    addRows(5);
    list.SetCurrentPlaying(3);
    click(1);
    click(2, Qt::ControlModifier);
    int moved = 0;
    QObject::connect(&list, &FlatList::RowsMoved, [&moved] { ++moved; });
    key(Qt::Key_Delete);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.ListString(1), QStringLiteral("Song 3"));
    // Two rows went from above the playing one, so it moves from 3 to 1.
    EXPECT_EQ(list.CurrentPlaying(), 1);
    EXPECT_EQ(list.ListIndex(), -1);
    // RowsMoved comes once for the whole removal, not once for each row.
    EXPECT_EQ(moved, 1);

    // The cursor is put on the playing row, so removing it leaves no row marked as playing.
    list.SetListIndex(1);
    list.RemoveItem();
    EXPECT_EQ(list.CurrentPlaying(), -1);
}

TEST_F(FlatListTest, SortKeepsPlayingRowAndBringsTheCursorIntoView) {
    addRows(30);
    // This text sorts ahead of all the "Song" rows, so the last row, which is both cursor and
    // playing row, has to travel to the top.
    list.SetListString(29, QStringLiteral("A first"));
    list.SetCurrentPlaying(29);
    list.SetListIndex(29);
    list.SortFlatList(1);
    EXPECT_EQ(list.ListString(0), QStringLiteral("A first"));
    EXPECT_EQ(list.CurrentPlaying(), 0);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.TopIndex(), 0);
    // In falling order the cursor row goes back to 29. With ten rows in view the top becomes 29 -
    // 9 = 20, which makes it the lowest visible row.
    list.SortFlatList(0);
    EXPECT_EQ(list.ListIndex(), 29);
    EXPECT_EQ(list.TopIndex(), 20) << "the cursor row is brought into view";
    EXPECT_EQ(list.value(), 20);
}

TEST_F(FlatListTest, RandomOrderUsesTheGivenSourceAndKeepsThePlayingRowMarked) {
    addRows(4);
    list.SetCurrentPlaying(0);
    list.SetRandomSource([](int) { return 0; }); // every swap takes the first row
    list.SortRandom();
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << list.ListString(i);
    // The swaps run from the last row upwards: 0 1 2 3 becomes 3 1 2 0, then 2 1 3 0, then 1 2 3
    // 0. The playing Song 0 ends at row 3.
    EXPECT_EQ(texts, QStringList({"Song 1", "Song 2", "Song 3", "Song 0"}));
    EXPECT_EQ(list.CurrentPlaying(), 3);
}

TEST_F(FlatListTest, ScrollLimitsStepsAndMessages) {
    addRows(50);
    // The highest value is the row count less the visible rows, 50 - 10, so the last page is full.
    EXPECT_EQ(list.max(), 40);
    list.SetValue(45);
    EXPECT_EQ(list.value(), 40);
    EXPECT_EQ(list.TopIndex(), 40);
    list.SetValue(-3);
    EXPECT_EQ(list.value(), 0);
    // A small step of 0 would make scrolling stand still, so it becomes 1.
    list.SetSmallChange(0);
    EXPECT_EQ(list.SmallChange(), 1);
    // A large step of 40000 is not taken either, and the step reads 1 afterwards.
    list.SetLargeChange(40000);
    EXPECT_EQ(list.LargeChange(), 1);
    list.ScrollDown();
    EXPECT_EQ(list.TopIndex(), 1);

    RecordingDialogs dialogs;
    // Has to be in place before the refused call, so that its message is recorded and not put on
    // screen.
    ScopedDialogs scoped(dialogs);
    list.SetMax(-1);
    // The refused maximum leaves the old one in force.
    EXPECT_EQ(list.max(), 40);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.calls[0].text, QStringLiteral("Invalid property value. Max property must be larger than Min property."));
}

TEST_F(FlatListTest, ThumbRunsFromTheTopToItsLowestPlace) {
    addRows(50);
    // The parts are found by object name, so renaming them in the list breaks this test.
    QWidget* thumb = list.findChild<QWidget*>(QStringLiteral("picTHUMB"));
    QWidget* down = list.findChild<QWidget*>(QStringLiteral("picDN"));
    ASSERT_TRUE(thumb && down);
    EXPECT_EQ(thumb->y(), 12);
    list.SetValue(40);
    // At the highest value the thumb rests directly on the down button, with no gap and no
    // overlap.
    EXPECT_EQ(thumb->y(), down->y() - thumb->height());
}

TEST_F(FlatListTest, AllRowsVisibleMeansNoScrolling) {
    addRows(5);
    // Five rows in room for ten leave nothing to scroll, so the range is 0 and a step down changes
    // nothing.
    EXPECT_EQ(list.max(), 0);
    list.ScrollDown();
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(list.TopIndex(), 0);
}

TEST_F(FlatListTest, RowsAreDrawnAtTheirPlaceInTheirColours) {
    // The lowest byte of a colour is red: 0x000010 is expected on screen as QColor(16, 0, 0), not
    // as a blue.
    list.SetBackColor(0x000010);
    list.SetSelectedColor(0x00FF00);
    addRows(5);
    click(2);
    const int h = list.RowHeight();
    // Row k's box spans y = h*k to h*(k+1), both lines included; x from 1.
    EXPECT_EQ(pixel(3, h * 2), QColor(0, 255, 0));
    EXPECT_EQ(pixel(3, h * 3), QColor(0, 255, 0));
    // One line above the box belongs to row 1, and x = 0 lies left of the box; both keep the
    // background colour.
    EXPECT_EQ(pixel(3, h * 2 - 1), QColor(16, 0, 0));
    EXPECT_EQ(pixel(0, h * 2 + 3), QColor(16, 0, 0));
    // Below the last of five rows the surface stays blank.
    EXPECT_EQ(pixel(40, h * 7), QColor(16, 0, 0));

    // Unselecting row 2 by selecting row 3 keeps the shared line in the selection colour.
    click(3);
    EXPECT_EQ(pixel(3, h * 3), QColor(0, 255, 0));
    EXPECT_EQ(pixel(3, h * 3 - 2), QColor(16, 0, 0));
}

TEST_F(FlatListTest, LongTextsAreShortenedWithDots) {
    list.AddItem(QStringLiteral("Short"), QStringLiteral("03:05"), QStringLiteral("/a.mp3"));
    list.AddItem(QString(200, u'W'), QStringLiteral("03:05"), QStringLiteral("/b.mp3"));
    EXPECT_EQ(list.ShortenText(0), QStringLiteral("Short"));
    const QString cut = list.ShortenText(1);
    ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
    // What is left for the text: the surface less the number and time columns and the fixed
    // margins of 10 and 12.
    const int available = list.Surface()->width() - 10 - list.NumberWidth() - list.TimeWidth() - 12;
    // Measured with the list's own font and surface, so the widths compare with those the list
    // worked out.
    QFont font(list.FontName());
    font.setPointSize(list.FontSize());
    const QFontMetrics listMetrics(font, list.Surface());
    EXPECT_LE(listMetrics.horizontalAdvance(cut), available);
    // Less its three dots, the cut text has size - 3 letters. One letter more has to be too wide,
    // so the text was cut no shorter than needed.
    EXPECT_GT(listMetrics.horizontalAdvance(QString(cut.size() - 2, u'W') + QStringLiteral("...")), available);
}

// A title of millions of characters is drawn as far as it is measured: a draw of its row then
// costs what a text of that bound costs. Zero-width characters fit any row however many there
// are, so only the bound cuts them.
TEST_F(FlatListTest, ARowIsDrawnAsFarAsItsTextIsMeasured) {
    const QString start = QStringLiteral("Title");
    list.AddItem(start + QString(MostMeasuredRowCharacters * 64, QChar(0x200B)),
                 QStringLiteral("03:05"), QStringLiteral("/a.mp3"));
    list.AddItem(QString(MostMeasuredRowCharacters * 64, u'W'), QStringLiteral("03:05"),
                 QStringLiteral("/b.mp3"));
    for (const int row : {0, 1}) {
        const QString drawn = list.ShortenText(row);
        // The bound counts characters of the title; the three dots come on top of it.
        EXPECT_LE(drawn.size(), MostMeasuredRowCharacters + 3) << row;
        EXPECT_TRUE(drawn.endsWith(QStringLiteral("..."))) << row;
    }
    EXPECT_TRUE(list.ShortenText(0).startsWith(start));
}

TEST_F(FlatListTest, NumberColumnWidensWithTheRowCountAndNeverShrinks) {
    addRows(9);
    const int nine = list.NumberWidth();
    // The tenth row brings the first number with two digits.
    addRows(1);
    EXPECT_GT(list.NumberWidth(), nine);
    const int ten = list.NumberWidth();
    // Emptying the list keeps the wider column.
    list.Clear();
    EXPECT_EQ(list.NumberWidth(), ten);
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(FlatListTest, FontSizeIsKeptBetweenEightAndTwenty) {
    list.SetFontSize(0);
    EXPECT_EQ(list.FontSize(), 8);
    list.SetFontSize(36);
    EXPECT_EQ(list.FontSize(), 20);
    // A family that does not exist is not kept: the name falls back to a fixed one.
    list.SetFontName(QStringLiteral("No Such Font Family"));
    EXPECT_EQ(list.FontName(), QStringLiteral("MS Sans Serif"));
}

TEST_F(FlatListTest, MovingSelectedRowsKeepsTheCursorAndPlayingRowOnTheirEntries) {
    addRows(6);
    list.SetCurrentPlaying(4);
    click(2);
    click(3, Qt::ShiftModifier);
    // Rows 2 and 3 swap places with Song 4 as a block. The playing mark goes up with Song 4 to row
    // 2, while the cursor goes down with Song 2 to row 3.
    list.MoveItDown();
    EXPECT_EQ(list.ListString(3), QStringLiteral("Song 2"));
    EXPECT_EQ(list.ListString(4), QStringLiteral("Song 3"));
    EXPECT_EQ(list.CurrentPlaying(), 2);
    EXPECT_EQ(list.ListIndex(), 3);
    list.MoveItUp();
    EXPECT_EQ(list.ListString(2), QStringLiteral("Song 2"));
    EXPECT_EQ(list.CurrentPlaying(), 4);
}

TEST_F(FlatListTest, DropTakesSongFilesInOrderAndPassesOverTheRest) {
    const QString tagged = test::testData(QStringLiteral("mp3/id3v1v2-combined.mp3"));
    CANTEREL_REQUIRE_TESTDATA(tagged);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    // A folder with a song's ending has to be passed over, so the name alone does not decide.
    const QString folder = dir.filePath(QStringLiteral("folder.mp3"));
    // The capital ending checks that upper and lower case are treated alike.
    const QString b = dir.filePath(QStringLiteral("b.OGG"));
    ASSERT_TRUE(QFile::copy(tagged, a));
    QFile(notes).open(QIODevice::WriteOnly);
    QDir().mkdir(folder);
    QFile(b).open(QIODevice::WriteOnly); // unreadable: named by its file name, no time

    list.DropFiles({a, notes, folder, b});
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ListPath(0), a);
    EXPECT_FALSE(list.ListTime(0).isEmpty());
    EXPECT_EQ(list.ListPath(1), b);
    EXPECT_EQ(list.ListString(1), QStringLiteral("b.OGG"));
    EXPECT_EQ(list.ListTime(1), QString());
}

// A dropped lyrics or CD+G file stands for its song, as the hand-over takes it: the row is the
// song's, with its length, so the saved list keeps it. Without a song beside it, the row stays.
TEST_F(FlatListTest, ADroppedLyricsOrGraphicsFileBecomesItsSongsRow) {
    const QString media = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(media);
    QTemporaryDir dir;
    // The song's name differs from the dropped file's in the ending alone. One ending is in
    // capitals, and the last case has no song beside it.
    const struct {
        const char* dropped;
        const char* song; // beside it; "" for none
    } cases[] = {{"a.cdg", "a.mp3"}, {"b.lrc", "b.mp3"}, {"c.LRS", "c.mp3"},
                 {"d.kok", "d.mp3"}, {"e.cdg", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        const QString dropped = dir.filePath(QString::fromLatin1(c.dropped));
        QFile(dropped).open(QIODevice::WriteOnly);
        const QString song = *c.song ? dir.filePath(QString::fromLatin1(c.song)) : QString();
        if (!song.isEmpty()) {
            ASSERT_TRUE(QFile::copy(media, song));
        }
        // Each case looks at row 0, so the row of the case before has to go first.
        list.Clear();
        list.DropFiles({dropped});
        ASSERT_EQ(list.ListCount(), 1);
        EXPECT_EQ(list.ListPath(0), song.isEmpty() ? dropped : song);
        // The dropped file is empty, so the length can only come from the song copied beside it.
        EXPECT_EQ(list.ListTime(0), song.isEmpty() ? QString() : QStringLiteral("00:02"));
    }
}

TEST_F(FlatListTest, AddItemReadsTagsOnlyWhenGivenNoTextOrTime) {
    const QString song = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(song);
    list.AddItem(QString(), QString(), song);
    // The text read for this file is its own file name, and the time is its length.
    EXPECT_EQ(list.ListString(0), QStringLiteral("xing.mp3"));
    EXPECT_EQ(list.ListTime(0), QStringLiteral("00:02"));
    // The last argument turns the reading off, so the empty text and time are kept as given.
    list.AddItem(QString(), QString(), song, true);
    EXPECT_EQ(list.ListString(1), QString());
    EXPECT_EQ(list.ListTime(1), QString());
}

TEST_F(FlatListTest, StoredPropertiesKeepOnlyWhatDiffersFromTheDefaults) {
    FlatList fresh;
    PropertyBag empty;
    // Reading an empty bag sets every property to its default, so writing straight afterwards
    // stores nothing. The defaults show below: the highest int as maximum and 10 as the large
    // step.
    fresh.ReadProperties(empty);
    PropertyBag written;
    fresh.WriteProperties(written);
    EXPECT_TRUE(written.values().isEmpty());
    EXPECT_EQ(fresh.max(), 2147483647);
    EXPECT_EQ(fresh.LargeChange(), 10);

    // None of these four is a default, so all of them have to come back out, with nothing added.
    // The bag written to is still empty from the first half.
    PropertyBag stored(QVariantMap{{"Max", 0}, {"LargeChange", 1}, {"FontSize", 30}, {"BackColor", 0x7B4E41}});
    fresh.ReadProperties(stored);
    EXPECT_EQ(fresh.FontSize(), 30) << "a stored value skips the set form's limits";
    fresh.WriteProperties(written);
    EXPECT_EQ(written.values(), stored.values());
}

TEST_F(FlatListTest, LayoutPlacesTheSurfaceAndScrollBarAndRaisesResize) {
    int resized = 0;
    // Connected after the fixture's own resizing, so the count covers just the one resize below.
    QObject::connect(&list, &FlatList::Resize, [&resized] { ++resized; });
    list.resize(200, 100);
    QApplication::processEvents();
    // At a width of 200 the surface ends at 181 and the bar starts at 190. The down button begins
    // 10 pixels above the bottom, 100 - 10.
    EXPECT_EQ(list.Surface()->geometry(), QRect(0, 0, 181, 100));
    EXPECT_EQ(list.findChild<QWidget*>(QStringLiteral("picBG"))->x(), 190);
    EXPECT_EQ(list.findChild<QWidget*>(QStringLiteral("picDN"))->pos(), QPoint(190, 90));
    EXPECT_EQ(resized, 1);
}

// Rows added at once are the rows added one by one: the same rows, number and time columns,
// scroll range and page drawn, in an empty list and behind rows already there.
TEST_F(FlatListTest, RowsAddedAtOnceAreAsRowsAddedOneByOne) {
    const struct {
        int before;
        int added;
    } cases[] = {{0, 1}, {0, 9}, {0, 10}, {3, 120}, {95, 10}, {0, 12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.added));
        FlatList one, all;
        for (FlatList* each : {&one, &all}) {
            // Both lists get the same size, since the pictures are compared as a whole at the end.
            each->resize(300, list.height());
            each->show();
            for (int i = 0; i < c.before; ++i)
                each->AddItem(QStringLiteral("Old %1").arg(i), QStringLiteral("01:00"),
                              QStringLiteral("/m/old%1.mp3").arg(i));
        }
        std::vector<FlatListItem> rows;
        for (int i = 0; i < c.added; ++i) {
            rows.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("03:05"),
                            QStringLiteral("/m/%1.mp3").arg(i)});
            one.AddItem(rows.back().ItemText, rows.back().ItemTime, rows.back().ItemPath);
        }
        all.AddItems(rows);
        // Rows drawn one by one keep the number column they were drawn with; as a list is
        // filled, they are drawn again at the end.
        one.Refresh();
        ASSERT_EQ(all.ListCount(), one.ListCount());
        // Lists under 100 rows are compared row by row, longer ones at about fifty places: 12345
        // rows give a step of 246.
        for (int i = 0; i < one.ListCount(); i += std::max(1, one.ListCount() / 50))
            EXPECT_EQ(all.ListString(i) + all.ListTime(i) + all.ListPath(i),
                      one.ListString(i) + one.ListTime(i) + one.ListPath(i));
        EXPECT_EQ(all.NumberWidth(), one.NumberWidth());
        EXPECT_EQ(all.TimeWidth(), one.TimeWidth());
        EXPECT_EQ(all.max(), one.max());
        EXPECT_EQ(all.Surface()->picture(), one.Surface()->picture());
    }
}

} // namespace
} // namespace canterel
