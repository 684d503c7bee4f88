// The lyrics editor's list on a real display (an X server of the test's own with openbox), at the
// screen sizes and scales a host meets, driven with real keys: the time column is in sight from
// the opening through a timing run, a capture with no row selected shows the row it stamps, the
// rows an Insert or a Paste adds and the row they leave selected are in sight, and the row's text
// box shows the selected row, so what is typed there goes to that row alone.
//
// The editor runs in a process of this program started on that display: the test asks the list
// itself what is in sight, as its host sees it.
#include "ManagedDisplay.h"
#include "core/TimeHelpers.h"
#include "editor/EditorRows.h"
#include "engine/TransportFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// Set in the process that shows the editor on the display.
constexpr char OnDisplay[] = "CANTEREL_EDITOR_ROWS_ON_DISPLAY";
constexpr int LyricsLines = 120;
constexpr auto KeyLimit = 30s;

// Presses `keys` on the display's keyboard and lets them go, as ManagedDisplay::Key does.
void Press(const QString& keys) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), keys});
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), keys});
}

void Type(const QString& text) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), text});
}

// The editor opened over a song with an LRC file beside it, as Ctrl+E opens it, with the keys in
// its list.
class EditorRowsOnDisplay : public test::TransportFixture {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(OnDisplay))
            GTEST_SKIP() << "run on displays of its own by EditorRowsInView";
        TransportFixture::SetUp();
        if (HasFatalFailure()) return;
        const QString path = song(QStringLiteral("evening.wav"), 300);
        QByteArray lrc;
        for (int line = 0; line < LyricsLines; ++line)
            lrc += QStringLiteral("[%1:%2.00]Line %3 of the evening\n")
                       .arg((1 + 2 * line) / 60, 2, 10, QChar(u'0'))
                       .arg((1 + 2 * line) % 60, 2, 10, QChar(u'0'))
                       .arg(line + 1)
                       .toUtf8();
        ASSERT_TRUE(test::WriteText(dir_.filePath(QStringLiteral("evening.lrc")), lrc));
        ASSERT_TRUE(OpenName(path, false));
        ASSERT_EQ(Syllables.UpperBound(), LyricsLines);
        ShowEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor()));
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                           QString::number(editor().winId())});
        ASSERT_TRUE(
            WaitUntil([this] { return QApplication::activeWindow() == &editor(); }, KeyLimit))
            << "the editor takes the keys";
        list()->setFocus();
        ASSERT_TRUE(WaitUntil([this] { return list()->hasFocus(); }, KeyLimit));
    }

    Editor& editor() { return form<Editor>(); }
    EditorRows& rows() { return editor().Rows(); }
    QTableView* list() { return editor().LISTA(); }

    // The row is in sight whole, its time first: the time cell within the list's viewport and
    // the text cell beginning in it.
    bool inSight(int row) {
        if (row < 0 || row >= rows().count()) return false;
        const QRect viewport = list()->viewport()->rect();
        const QRect time = list()->visualRect(rows().index(row, EditorRows::TimeColumn));
        const QRect text = list()->visualRect(rows().index(row, EditorRows::ItemColumn));
        return viewport.contains(time) && time.left() == 0 && viewport.contains(text.topLeft());
    }

    // What the list shows of the rows, for the messages.
    std::string seen() {
        const int top = list()->rowAt(0);
        const int bottom = list()->rowAt(list()->viewport()->height() - 1);
        return QStringLiteral("rows %1 to %2 of %3 in sight, the horizontal bar at %4, row %5 "
                              "selected, the text box \"%6\"")
            .arg(top)
            .arg(bottom)
            .arg(rows().count())
            .arg(list()->horizontalScrollBar()->value())
            .arg(editor().SelectedRow())
            .arg(editor().lText()->text())
            .toStdString();
    }

    // The row's text box shows the selected row, or nothing and takes nothing with none.
    bool boxShowsSelectedRow() {
        const int row = editor().SelectedRow();
        if (row < 0) return !editor().lText()->isEnabled() && editor().lText()->text().isEmpty();
        return editor().lText()->isEnabled() && editor().lText()->text() == rows().at(row).Text;
    }

    std::vector<QString> texts() {
        std::vector<QString> all;
        for (int row = 0; row < rows().count(); ++row)
            all.push_back(rows().at(row).Text);
        return all;
    }

    // Presses a key that moves the selection, once each time the list has taken the last press,
    // until row `row` is selected.
    void moveTo(const QString& key, int row) {
        for (int presses = 0; editor().SelectedRow() != row && presses < 200; ++presses) {
            const int before = editor().SelectedRow();
            Press(key);
            ASSERT_TRUE(WaitUntil([&] { return editor().SelectedRow() != before; }, KeyLimit))
                << key.toStdString() << ": " << seen();
        }
        ASSERT_EQ(editor().SelectedRow(), row) << key.toStdString() << ": " << seen();
    }

    // Taps the capture key on the row `row` a second later in the song: it takes the position
    // less a quarter second, and the next row is selected.
    void tap(const QString& key, int row) {
        advance(1);
        const QString stamp = FormatTimeMs(GetAudioPosition() - 0.25);
        const int next = std::min(row + 1, rows().count() - 1);
        Press(key);
        ASSERT_TRUE(WaitUntil(
            [&] { return rows().at(row).TimeText == stamp && editor().SelectedRow() == next; },
            KeyLimit))
            << key.toStdString() << " on row " << row << " stamps it " << stamp.toStdString()
            << " and selects the next: row " << row << " reads "
            << rows().at(row).TimeText.toStdString() << ", " << seen();
        EXPECT_TRUE(inSight(row) && inSight(next)) << key.toStdString() << " on row " << row
                                                   << ": the row and the next in sight, " << seen();
        EXPECT_TRUE(boxShowsSelectedRow())
            << key.toStdString() << " on row " << row << ": " << seen();
    }
};

// The time column stands first so that it is seen: from the opening, through a timing run of
// taps with the capture key and with Space in the list.
TEST_F(EditorRowsOnDisplay, TheTimesAreInSightFromTheOpeningThroughATimingRun) {
    EXPECT_EQ(editor().SelectedRow(), 0);
    EXPECT_TRUE(inSight(0)) << seen();
    EXPECT_EQ(list()->horizontalScrollBar()->value(), 0) << seen();
    PlaySong();
    for (int row = 0; row < 8; ++row)
        tap(row % 2 ? QStringLiteral("space") : QStringLiteral("grave"), row);
    // Further down the list, with the row about to be tapped at the foot of the view.
    const int last = list()->rowAt(list()->viewport()->height() - 1);
    ASSERT_GT(last, 8);
    moveTo(QStringLiteral("Down"), last - 1);
    for (int row = last - 1; row < last + 4; ++row)
        tap(QStringLiteral("grave"), row);
    EXPECT_EQ(list()->horizontalScrollBar()->value(), 0) << seen();
}

// After a Delete no row is selected, and a capture stamps the first row: that row is selected and
// brought into sight first, so the host sees what the tap times; the tap then moves on to row 2.
TEST_F(EditorRowsOnDisplay, ACaptureWithNoRowSelectedShowsTheFirstRowItStamps) {
    moveTo(QStringLiteral("End"), LyricsLines - 1);
    Press(QStringLiteral("Delete"));
    ASSERT_TRUE(WaitUntil(
        [&] { return rows().count() == LyricsLines - 1 && editor().SelectedRow() < 0; }, KeyLimit))
        << seen();
    ASSERT_FALSE(inSight(0)) << seen();
    PlaySong();
    advance(114);
    tap(QStringLiteral("grave"), 0);
}

// Every row an Insert or a Paste adds, and the row it leaves selected, is in sight: at the end of
// the list and at the foot of the view in its middle.
TEST_F(EditorRowsOnDisplay, TheRowsAnEditAddsOrSelectsAreInSight) {
    // Three rows copied: rows 10 to 12.
    moveTo(QStringLiteral("Down"), 10);
    Press(QStringLiteral("shift+Down"));
    Press(QStringLiteral("shift+Down"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<bool> selected = editor().SelectedRows();
            return selected.size() > 12 && selected[12];
        },
        KeyLimit))
        << seen();
    Press(QStringLiteral("ctrl+c"));
    ASSERT_TRUE(WaitUntil([&] { return RowClipboard.UpperBound() == 3; }, KeyLimit));
    const struct {
        const char* keys;
        QString select; // the key that selects the row the edit goes before
        bool foot;      // the row at the foot of the view, else the last row
        QString edit;
        int added;
    } cases[] = {
        {"End, Ctrl+V", QStringLiteral("End"), false, QStringLiteral("ctrl+v"), 3},
        {"End, Insert", QStringLiteral("End"), false, QStringLiteral("Insert"), 1},
        {"Ctrl+V at the foot of the view", QStringLiteral("Down"), true, QStringLiteral("ctrl+v"),
         3},
        {"Insert at the foot of the view", QStringLiteral("Down"), true, QStringLiteral("Insert"),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Press(QStringLiteral("Home"));
        ASSERT_TRUE(WaitUntil([&] { return editor().SelectedRow() == 0; }, KeyLimit)) << seen();
        const int at =
            c.foot ? list()->rowAt(list()->viewport()->height() - 1) - 1 : rows().count() - 1;
        moveTo(c.select, at);
        const int count = rows().count();
        Press(c.edit);
        ASSERT_TRUE(WaitUntil(
            [&] {
                return rows().count() == count + c.added && editor().SelectedRow() == at + c.added;
            },
            KeyLimit))
            << seen();
        for (int row = at; row <= at + c.added; ++row)
            EXPECT_TRUE(inSight(row))
                << "row " << row << " of the rows " << at << " to " << at + c.added - 1
                << " added and the row " << at + c.added << " selected: " << seen();
        EXPECT_TRUE(boxShowsSelectedRow()) << seen();
    }
}

// The row's text box shows the selected row after taps, Home and End, Page Up and Page Down and a
// Delete; text typed into it after a click goes to that row and no other.
TEST_F(EditorRowsOnDisplay, TheTextBoxShowsTheSelectedRowAndTypingChangesItAlone) {
    PlaySong();
    for (int row = 0; row < 6; ++row)
        tap(QStringLiteral("space"), row);
    const struct {
        const char* keys;
        QString key;
    } moves[] = {{"End", QStringLiteral("End")},       {"Page Up", QStringLiteral("Page_Up")},
                 {"Home", QStringLiteral("Home")},     {"Page Down", QStringLiteral("Page_Down")},
                 {"Delete", QStringLiteral("Delete")}, {"Down", QStringLiteral("Down")}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.keys);
        const int selected = editor().SelectedRow();
        const int count = rows().count();
        Press(move.key);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return (editor().SelectedRow() != selected || rows().count() != count) &&
                       boxShowsSelectedRow();
            },
            KeyLimit))
            << seen();
    }
    // Taps again from the row Down selected, then a click into the box and typing there.
    const int from = editor().SelectedRow();
    ASSERT_GE(from, 0) << seen();
    for (int row = from; row < from + 3; ++row)
        tap(QStringLiteral("grave"), row);
    const int row = editor().SelectedRow();
    ASSERT_TRUE(WaitUntil([&] { return boxShowsSelectedRow(); }, KeyLimit)) << seen();
    std::vector<QString> expected = texts();
    expected[size_t(row)] += QStringLiteral(" la");
    QLineEdit* box = editor().lText();
    const QPoint at = box->mapTo(&editor(), box->rect().center()) * editor().devicePixelRatio();
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"),
                       QString::number(editor().winId()), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(WaitUntil([&] { return box->hasFocus(); }, KeyLimit));
    Press(QStringLiteral("End"));
    Type(QStringLiteral(" la"));
    ASSERT_TRUE(WaitUntil([&] { return box->text().endsWith(QStringLiteral(" la")); }, KeyLimit));
    Press(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return texts() == expected; }, KeyLimit))
        << "row " << row << " reads \"" << rows().at(row).Text.toStdString() << "\", row 0 \""
        << rows().at(0).Text.toStdString() << "\"";
}

// Runs the tests above in a process of this program on a display of the test's own, of each
// screen size and scale.
struct Screen {
    const char* what;
    QSize size;
    const char* scale; // QT_SCALE_FACTOR, none when null
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.what;
}

class EditorRowsInView : public test::ManagedDisplayTest,
                         public ::testing::WithParamInterface<Screen> {};

TEST_P(EditorRowsInView, OnTheDisplay) {
    if (qEnvironmentVariableIsSet(OnDisplay)) GTEST_SKIP() << "run within";
    const Screen& screen = GetParam();
    display_.End();
    ASSERT_TRUE(display_.Start(screen.size)) << display_.Said().toStdString();
    QProcessEnvironment environment = display_.Environment();
    environment.insert(QString::fromLatin1(OnDisplay), QStringLiteral("1"));
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
          "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
        environment.remove(QString::fromLatin1(name));
    if (screen.scale)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.scale));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EditorRowsOnDisplay.*")});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray said;
    const bool ended = WaitUntil(
        [&] {
            said += run.readAll();
            return run.state() == QProcess::NotRunning;
        },
        280s);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    said += run.readAll();
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                said.contains("[  PASSED  ] 4 tests"))
        << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EditorRowsInView,
    ::testing::Values(Screen{"1920x1080", QSize(1920, 1080), nullptr},
                      Screen{"1366x768", QSize(1366, 768), nullptr},
                      Screen{"1920x1080 at 200 %", QSize(1920, 1080), "2"},
                      Screen{"1920x1080 at 150 %", QSize(1920, 1080), "1.5"}),
    [](const ::testing::TestParamInfo<Screen>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.remove(QRegularExpression(QStringLiteral("_$"))).toStdString();
    });

} // namespace
} // namespace canterel
