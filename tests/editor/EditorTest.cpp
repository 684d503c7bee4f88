#include "editor/Editor.h"

#include "core/Registry.h"
#include "core/TimeHelpers.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "editor/EditorText.h"
#include "editor/FreeTextBox.h"
#include "editor/SpinButton.h"
#include "editor/Up_Down.h"
#include "editor/offset.h"
#include "engine/MidiPlayer.h"
#include "engine/PositionClock.h"
#include "engine/TransportFixture.h"
#include "lyrics/EditorTime.h"
#include "lyrics/WidestLine.h"
#include "platform/midi/SongBuilder.h"
#include "player/MySlider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace canterel::test {
namespace {

void sendKey(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(to, &event);
}

void keyPress(QWidget* to, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    sendKey(to, QEvent::KeyPress, key, modifiers, text);
}

void keyRelease(QWidget* to, int key, Qt::KeyboardModifiers modifiers = {}) {
    sendKey(to, QEvent::KeyRelease, key, modifiers, {});
}

void keyClick(QWidget* to, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    keyPress(to, key, modifiers, text);
    keyRelease(to, key, modifiers);
}

class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

class EditorTest : public TransportFixture {
protected:
    Editor& editor() { return form<Editor>(); }
    EditorRows& rows() { return editor().Rows(); }

    // The free text split into rows, as the user does it.
    void split(const QString& text) {
        editor().SetLyricsText(text);
        editor().SplitTextToLyrics();
    }

    QString timeText(int row) { return rows().at(row).TimeText; }

    void selectRows(std::initializer_list<int> which) {
        editor().LISTA()->clearSelection();
        for (int row : which)
            editor().LISTA()->selectionModel()->setCurrentIndex(
                rows().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<QString> texts() {
        std::vector<QString> all;
        for (int r = 0; r < rows().count(); ++r) {
            const EditorRow row = rows().at(r);
            all.push_back(row.Text + (row.Break ? QStringLiteral("|") : QString()));
        }
        return all;
    }

    // The rows and the working list describe the same syllables.
    void expectInvariant() {
        ASSERT_EQ(EditSyllables.UpperBound(), rows().count());
        for (int r = 0; r < rows().count(); ++r) {
            EXPECT_EQ(EditSyllables[r + 1].Text, rows().at(r).Text) << r;
            EXPECT_EQ(EditSyllables[r + 1].LineEnd, rows().at(r).Break) << r;
            EXPECT_NEAR(EditSyllables[r + 1].Time, ParseEditorTime(rows().at(r).TimeText), 5e-4) << r;
        }
    }
};

TEST_F(EditorTest, LoadsAndUnloadsWithTheFlag) {
    EXPECT_FALSE(EditorOpen);
    form<Editor>();
    EXPECT_TRUE(EditorOpen);
    unload<Editor>();
    EXPECT_FALSE(EditorOpen);
    EXPECT_FALSE(EditSyllables.HasItems());
}

TEST_F(EditorTest, WithoutASongTheListIsEmptyAndSaveDisabled) {
    EditFile.clear();
    EXPECT_EQ(rows().count(), 0);
    EXPECT_TRUE(editor().StatusPanel()->text().isEmpty());
    EXPECT_FALSE(editor().mnuFile(5)->isEnabled());
    EXPECT_EQ(editor().windowTitle(), QStringLiteral("Karaoke editor"));
    EXPECT_EQ(editor().mnuFile(0)->text(), QStringLiteral("New\tCtrl +N"));
    EXPECT_EQ(editor().mnuHelp(3)->text(), QStringLiteral("About"));
}

// The status bar names the song the editor works on, or nothing: never a file an earlier
// opening worked on, whose rows went with it (Save would write into it).
TEST_F(EditorTest, TheStatusBarNamesTheOpenSongOrNone) {
    const QString path = song(QStringLiteral("song.wav"));
    const struct {
        const char* name;
        bool songOpen;
    } cases[] = {{"song open", true}, {"song closed", false}, {"open again", true}};
    for (const auto& c : cases) {
        if (c.songOpen) {
            ASSERT_TRUE(OpenName(path, false)) << c.name;
        } else {
            StopSong();
        }
        EXPECT_EQ(editor().StatusPanel()->text(), c.songOpen ? path : QString()) << c.name;
        EXPECT_EQ(editor().mnuFile(5)->isEnabled(), c.songOpen) << c.name;
        unload<Editor>();
    }
}

// Empty syllables (a KOK file of empty fields) cost the editor nothing of its own: its rows are
// its working list's, which shares the player's lyrics until either changes, and the free text is
// one line break, not a block per syllable. An edit hands the player the list to share again.
TEST_F(EditorTest, ManyEmptySyllablesCostTheEditorNoCopyOfThem) {
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(OpenName(path, false));
    Syllables.Resize(50000);
    ASSERT_EQ(rows().count(), 50000);
    EXPECT_EQ(editor().Lyrics()->document()->blockCount(), 1);
    EXPECT_TRUE(EditSyllables.SharesWith(Syllables));
    EXPECT_EQ(timeText(0), QStringLiteral("00:00,000"));
    PlaySong();
    advance(1);
    editor().SelectRow(1);
    const Syllable* const shared = &Syllables[1];
    editor().CaptureTime(); // a tap writes the one syllable into both, where they are
    EXPECT_EQ(&Syllables[1], shared);
    EXPECT_TRUE(EditSyllables.SharesWith(Syllables));
    EXPECT_NEAR(Syllables[2].Time, 0.75, 0.01);
    editor().SelectRow(2);
    editor().InsertEmptyLine();
    editor().SelectRow(3);
    editor().chBreak()->click();
    ASSERT_EQ(rows().count(), 50001);
    EXPECT_TRUE(rows().at(3).Break);
    EXPECT_TRUE(EditSyllables.SharesWith(Syllables));
    const Syllable* const list = &EditSyllables[1];
    editor().SelectRow(3);
    editor().DeleteSelectedLines(); // in place: the player's copy is let go, the push replaces it
    ASSERT_EQ(rows().count(), 50000);
    EXPECT_EQ(&EditSyllables[1], list);
    EXPECT_TRUE(rows().at(2).Break) << "the removed line end's break moved up";
    EXPECT_TRUE(EditSyllables.SharesWith(Syllables));
}

// The free text box lays its text out in blocks of a few thousand characters at most, however
// long or many its lines (one block of a million characters held it for minutes, a million
// blocks for seconds), and reads back the text it was given. A long line is cut after a space
// where it has one, so the cut looks like a wrap, and never inside a character of two halves or
// before a combining mark.
TEST_F(EditorTest, TheFreeTextIsLaidOutInSmallBlocksAndReadsBackWhole) {
    QString manyLines;
    for (int i = 0; i < 20000; ++i)
        manyLines += QStringLiteral("la la\r\n");
    const struct {
        QString text;
        bool cutAfterSpaces;
    } cases[] = {
        {QStringLiteral("la ").repeated(40000), true},
        {QStringLiteral("words of a song ").repeated(3000) + QStringLiteral("\r\n\u2060end"), true},
        {QString(4095, u'a') + QString::fromUcs4(U"\U0001F3B5") + QString(9000, u'b') +
             QStringLiteral("\r\nend\r\n"),
         false},
        {QStringLiteral("x") + QStringLiteral("e\u0301").repeated(5000), false},
        {manyLines, false},
        {QStringLiteral("\r\n").repeated(20000), false},
        {QStringLiteral("one\r\n\r\ntwo\r\n\u2060three\u00a0\r\n"), false},
    };
    for (const auto& [text, cutAfterSpaces] : cases) {
        editor().SetLyricsText(text);
        EXPECT_EQ(editor().LyricsText(), text);
        const QTextDocument& shown = *editor().Lyrics()->document();
        EXPECT_LE(shown.blockCount(), text.size() / 2000 + 1);
        int longest = 0;
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
            longest = std::max(longest, block.length());
            const QString part = block.text();
            EXPECT_FALSE(!part.isEmpty() && (part.back().isHighSurrogate() || part.front().isMark()));
            if (cutAfterSpaces && block.next().isValid() && part.size() > 8) {
                EXPECT_TRUE(part.endsWith(u' ')) << part.right(8).toStdString();
            }
        }
        EXPECT_LE(longest, 5000);
    }
}

bool IsLineBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Where each point of `text` (lines parted by CR LF) stands in the box: a break the box keeps
// inside a line is no character of the text, and the points on both sides of it are one point.
// Every other character of the box is the text's own.
std::vector<std::vector<int>> PlacesOf(const QPlainTextEdit& box, const QString& text) {
    const QString lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<std::vector<int>> places(lines.size() + 1);
    const QTextDocument& shown = *box.document();
    const auto textBreakAt = [&lines](qsizetype at) { return at < lines.size() && lines[at] == u'\n'; };
    const int end = shown.characterCount() - 1; // the document's own end follows
    qsizetype at = 0;
    for (int position = 0; position < end; ++position) {
        if (at > lines.size()) {
            ADD_FAILURE() << "the box holds more than the text";
            return places;
        }
        places[at].push_back(position);
        const QChar c = shown.characterAt(position);
        // A block break is the box's own where the text has none, or where the box breaks the
        // line once more right after it and the text does not.
        const bool boxBreak = !textBreakAt(at) ||
                              (position + 1 < end && IsLineBreak(shown.characterAt(position + 1)) &&
                               !textBreakAt(at + 1));
        if (c == QChar::ParagraphSeparator && boxBreak) continue;
        EXPECT_EQ(IsLineBreak(c) ? u'\n' : c, at < lines.size() ? lines[at] : QChar()) << at;
        ++at;
    }
    EXPECT_EQ(at, lines.size());
    if (at <= lines.size()) places[at].push_back(end);
    return places;
}

// Typing, a line break, Backspace and Delete (once or twice), a selection typed over and a copy
// change exactly the text the host sees, at any point of a long line: its start, middle and end,
// both sides of each point where the box cuts it, and a line that begins with a word joiner; and
// the text split into lyrics is that text.
TEST_F(EditorTest, EditsAndCopiesInTheFreeTextChangeExactlyTheTextShown) {
    QString letters;
    for (int i = 0; i < 10000; ++i)
        letters += QChar(u'a' + i % 26);
    const QString text = QStringLiteral("one\r\n") + letters + QStringLiteral("\r\n\u2060three");
    const qsizetype line = 4; // where the long line starts, in the text with "\n" line breaks
    const qsizetype points[] = {0, line, line + 2000, line + 4095, line + 4096, line + 4097,
                                line + 8192, line + 10000, line + 10001, line + 10002,
                                line + 10007};
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool selects;            // the host selects the part below first, else stands at the point
        qsizetype before, after; // the part of the text around the point that the key acts on
        QString typed;           // what the key puts in place of that part, if it changes the text
        int presses = 1;
    } edits[] = {
        {"type", Qt::Key_X, {}, false, 0, 0, QStringLiteral("x")},
        {"break", Qt::Key_Return, {}, false, 0, 0, QStringLiteral("\n")},
        {"line separator", Qt::Key_Return, Qt::ShiftModifier, false, 0, 0, QStringLiteral("\n")},
        {"backspace", Qt::Key_Backspace, {}, false, 1, 0, QString()},
        {"delete", Qt::Key_Delete, {}, false, 0, 1, QString()},
        {"backspace twice", Qt::Key_Backspace, {}, false, 2, 0, QString(), 2},
        {"delete twice", Qt::Key_Delete, {}, false, 0, 2, QString(), 2},
        {"type over", Qt::Key_X, {}, true, 3, 3, QStringLiteral("x")},
        {"copy", Qt::Key_C, Qt::ControlModifier, true, 3, 3, QString()},
    };
    FreeTextBox& box = *editor().Lyrics();
    const QString lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor().SetLyricsText(text);
    const std::vector<std::vector<int>> places = PlacesOf(box, text);
    for (const qsizetype point : points) {
        for (const auto& edit : edits) {
            for (const int place : places[point]) {
                SCOPED_TRACE(testing::Message() << edit.name << " at " << point << ", place " << place);
                editor().SetLyricsText(text);
                const qsizetype from = std::max<qsizetype>(0, point - edit.before);
                const qsizetype to = std::min(lines.size(), point + edit.after);
                QTextCursor cursor(box.document());
                cursor.setPosition(edit.selects && from < point ? places[from].front() : place);
                cursor.setPosition(edit.selects && to > point ? places[to].back() : place,
                                   QTextCursor::KeepAnchor);
                box.setTextCursor(cursor);
                QApplication::clipboard()->clear();
                for (int press = 0; press < edit.presses; ++press)
                    QTest::keyClick(&box, edit.key, edit.modifiers);
                const bool copies = edit.key == Qt::Key_C;
                const QString expected = copies ? lines : QString(lines).replace(from, to - from, edit.typed);
                if (copies) {
                    EXPECT_EQ(QApplication::clipboard()->text(), lines.mid(from, to - from));
                }
                EXPECT_EQ(editor().LyricsText(), QString(expected).replace(u'\n', QStringLiteral("\r\n")));
                PlacesOf(box, expected);
                editor().ClearEditorLyrics();
                editor().SplitTextToLyrics();
                const SplitResult split = SplitText(QString(expected).replace(u'\n', QStringLiteral("\r\n")), {});
                ASSERT_EQ(EditSyllables.UpperBound(), int(split.syllables.size()));
                for (int i = 1; i <= EditSyllables.UpperBound(); ++i) {
                    EXPECT_EQ(EditSyllables[i].Text, split.syllables[i - 1].Text) << i;
                    EXPECT_EQ(EditSyllables[i].LineEnd, split.syllables[i - 1].LineEnd) << i;
                }
            }
        }
    }
    editor().ClearEditorLyrics();
    QApplication::clipboard()->clear();
}

// A paste of a long line and of many lines is kept in blocks as a text shown is, and a paste, a
// cut across the point where the box cuts a line, their undoing, and a text with a line break
// that an input method commits there change exactly the text shown.
TEST_F(EditorTest, APasteACutOrACommitInTheFreeTextChangesExactlyTheTextShown) {
    const QString text = QString(6000, u'a') + QStringLiteral("\n\u2060b");
    const auto withCrlf = [](QString lines) { return lines.replace(u'\n', QStringLiteral("\r\n")); };
    editor().SetLyricsText(withCrlf(text));
    FreeTextBox& box = *editor().Lyrics();
    const QString pasted = QStringLiteral("la ").repeated(5000) + QStringLiteral("\n") +
                           QStringLiteral("da\n").repeated(3000) + QStringLiteral("\u2060end");
    QTextCursor cursor(box.document());
    cursor.setPosition(4097); // the start of the long line's second block
    box.setTextCursor(cursor);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    const QString afterPaste = QString(4096, u'a') + pasted + QString(1904, u'a') + QStringLiteral("\n\u2060b");
    EXPECT_EQ(editor().LyricsText(), withCrlf(afterPaste));
    EXPECT_LE(box.document()->blockCount(), 12);
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length(), 9000);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().LyricsText(), withCrlf(text));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor().LyricsText(), withCrlf(afterPaste));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor().LyricsText(), withCrlf(afterPaste)) << "Ctrl+Y redoes too";

    editor().SetLyricsText(withCrlf(text));
    cursor = QTextCursor(box.document());
    cursor.setPosition(4090);
    cursor.setPosition(4103, QTextCursor::KeepAnchor); // across the break at 4,096
    box.setTextCursor(cursor);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString(12, u'a'));
    EXPECT_EQ(editor().LyricsText(), withCrlf(QString(5988, u'a') + QStringLiteral("\n\u2060b")));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().LyricsText(), withCrlf(text));
    QApplication::clipboard()->clear();

    cursor = QTextCursor(box.document());
    cursor.setPosition(4097);
    box.setTextCursor(cursor);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("la\nda"));
    QApplication::sendEvent(&box, &commit);
    EXPECT_EQ(editor().LyricsText(), withCrlf(QString(4096, u'a') + QStringLiteral("la\nda") +
                                              QString(1904, u'a') + QStringLiteral("\n\u2060b")));
}

// The list shows a text as far as a line is ever measured: a row of a million characters does
// not hold each paint of the list; the row keeps its whole text.
TEST_F(EditorTest, TheListShowsALongTextAsFarAsALineIsMeasured) {
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(OpenName(path, false));
    const QString line(1'000'000, u'a');
    Syllables.Clear();
    Syllables.Append(Syllable{line, line, 1.5, true});
    ASSERT_EQ(rows().count(), 1);
    for (const int column : {int(EditorRows::ItemColumn), int(EditorRows::LineColumn)}) {
        EXPECT_EQ(rows().data(rows().index(0, column), Qt::DisplayRole).toString(),
                  MeasuredPart(line));
        EXPECT_EQ(rows().data(rows().index(0, column), Qt::EditRole).toString(), line);
    }
    EXPECT_EQ(rows().at(0).Text, line);
    EXPECT_EQ(editor().LyricsText(), line + QStringLiteral("\r\n"));
}

TEST_F(EditorTest, OpeningOverASongFillsOneRowPerSyllableTimeFirst) {
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(OpenName(path, false));
    Syllables.Clear();
    Syllables.Append(Syllable{QStringLiteral("la la"), QStringLiteral("la "), 1.5, false});
    Syllables.Append(Syllable{QStringLiteral("la la"), QStringLiteral("la"), 65.25, true});
    ASSERT_EQ(rows().count(), 2);
    EXPECT_EQ(timeText(1), QStringLiteral("01:05,250"));
    EXPECT_FALSE(rows().at(0).Break);
    EXPECT_TRUE(rows().at(1).Break);
    EXPECT_EQ(editor().LISTA()->horizontalHeader()->logicalIndex(0), int(EditorRows::TimeColumn));
    EXPECT_EQ(editor().LISTA()->horizontalHeader()->logicalIndex(1), int(EditorRows::ItemColumn));
    EXPECT_EQ(editor().StatusPanel()->text(), path);
    EXPECT_EQ(editor().Lyrics()->toPlainText(), QStringLiteral("la la\n"));
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("la "));
    EXPECT_TRUE(editor().mnuFile(5)->isEnabled());
}

// Notes, for each event a widget of the editor window gets, whether the busy pointer shows.
class PointerAtEditorEvents : public QObject {
public:
    int events = 0;
    int busy = 0;

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        if (!watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window()->objectName() != QLatin1String("Editor"))
            return false;
        ++events;
        const QCursor* pointer = QGuiApplication::overrideCursor();
        if (pointer && pointer->shape() == Qt::WaitCursor) ++busy;
        return false;
    }
};

// Filling the rows and the text of a long song takes a moment, on a loaded machine seconds: from
// the command that opens the editor until it stands filled on the screen the busy pointer shows,
// and the normal one after.
TEST_F(EditorTest, TheBusyPointerShowsWhileTheEditorOpensAndFills) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    Syllables.Clear();
    for (int i = 1; i <= 100; ++i)
        Syllables.Append(Syllable{{}, QStringLiteral("la"), i * 0.5, i % 4 == 0});
    PointerAtEditorEvents seen;
    qApp->installEventFilter(&seen);
    ShowEditor();
    qApp->removeEventFilter(&seen);
    ASSERT_EQ(rows().count(), 100);
    EXPECT_GT(seen.events, 0);
    EXPECT_EQ(seen.busy, seen.events);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    editor().hide();
}

TEST_F(EditorTest, TappingFromRowOneStampsEachRowAQuarterSecondEarly) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("one two\r\nthree"));
    ASSERT_EQ(Syllables.UpperBound(), 3);
    rows().setTime(1, 9); // an old time the tap replaces
    editor().RowsToSyllables();
    editor().SelectRow(0);
    PlaySong();
    const double taps[] = {1.0, 2.5, 4.0, 5.0};
    for (int i = 0; i < 4; ++i) {
        advance(taps[i] - GetAudioPosition());
        const double at = GetAudioPosition();
        const int row = std::min(i, 2);
        keyClick(editor().LISTA(), Qt::Key_Space);
        EXPECT_EQ(timeText(row), FormatTimeMs(at - 0.25)) << i;
        EXPECT_NEAR(Syllables[row + 1].Time, at - 0.25, 1e-9) << i;
        if (i == 0) {
            EXPECT_EQ(editor().Correct()->value(), 9.0);
        } // the next row's old time
    }
    // On the last row the selection stays and the box shows the tap.
    EXPECT_EQ(editor().SelectedRow(), 2);
    EXPECT_NEAR(editor().Correct()->value(), EditSyllables[3].Time, 1e-9);
    expectInvariant();
}

// Lyrics typed while the song plays are untimed; each tap shows its syllable in the karaoke
// window as it is timed.
TEST_F(EditorTest, TheKaraokeWindowShowsLyricsAsTheyAreTimed) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 30), false));
    PlaySong();
    const auto play = [](double seconds) { // a clock tick every 10 ms of song
        for (int tick = 0; tick < qRound(seconds * 100); ++tick) {
            advance(0.01);
            PositionTimerProc();
        }
    };
    play(1);
    split(QStringLiteral("one two\r\nthree four"));
    play(8);
    editor().SelectRow(0);
    const struct {
        const char* line;
        const char* sung;
    } shown[] = {{"one two", "one "}, {"one two", "one two"}, {"three four", "three "},
                 {"three four", "three four"}};
    for (int tap = 0; tap < 4; ++tap) {
        play(0.5);
        editor().CaptureTime();
        play(0.05);
        EXPECT_EQ(CurrentSyllable, tap + 1) << tap;
        EXPECT_EQ(form<Lyric>().Lines().CurrentLine, shown[tap].line) << tap;
        EXPECT_EQ(form<Lyric>().Lines().SungPart, shown[tap].sung) << tap;
    }
}

TEST_F(EditorTest, AnEarlyTapIsNegativeAndSurvivesRowEdits) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b c"));
    editor().SelectRow(0);
    PlaySong();
    advance(0.1 - GetAudioPosition());
    const double at = GetAudioPosition();
    editor().CaptureTime();
    EXPECT_NEAR(EditSyllables[1].Time, at - 0.25, 1e-9);
    EXPECT_EQ(timeText(0), QStringLiteral("- 00:00,150"));
    editor().SelectRow(2);
    editor().InsertEmptyLine();
    editor().SelectRow(3);
    editor().DeleteSelectedLines();
    EXPECT_NEAR(EditSyllables[1].Time, -0.15, 1e-9);
    EXPECT_EQ(timeText(0), QStringLiteral("- 00:00,150"));
    expectInvariant();
}

TEST_F(EditorTest, ACaptureForAnotherFileLeavesThePlayersLyrics) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b"));
    const SyllableArray before = Syllables;
    EditFile = QStringLiteral("/elsewhere/older.mp3");
    PlaySong();
    advance(1);
    editor().CaptureTime();
    EXPECT_EQ(Syllables, before);
    EXPECT_NE(EditSyllables[1].Time, 0);
}

TEST_F(EditorTest, CaptureWithoutASongOrRowsDoesNothing) {
    split(QStringLiteral("a b"));
    editor().CaptureTime();
    EXPECT_EQ(timeText(0), QStringLiteral("0"));
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    editor().ClearEditorLyrics();
    editor().CaptureTime();
    EXPECT_EQ(rows().count(), 0);
}

TEST_F(EditorTest, TheOffsetShiftsOnlyTheSelectedRowsEachPress) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b c d e"));
    for (int r = 0; r < 5; ++r) rows().setTime(r, 10 + r);
    editor().RowsToSyllables();
    selectRows({1, 3});
    editor().Offst()->setValue(-0.5);
    editor().DoOff()->click();
    editor().DoOff()->click();
    const double expected[] = {10, 10, 12, 12, 14};
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(EditSyllables[r + 1].Time, expected[r], 1e-9) << r;
    EXPECT_EQ(timeText(1), QStringLiteral("00:10,000"));
    EXPECT_EQ(Syllables, EditSyllables);
}

// The row tools show the row the time tools change: after the offset the time box holds the
// selected row's new time, so a step goes on from it and does not undo the offset; while keypad
// plus steps a row, unselected meanwhile, the text box goes on showing that row.
TEST_F(EditorTest, TheRowToolsShowTheRowTheTimeToolsChange) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b c d e"));
    for (int r = 0; r < 5; ++r) rows().setTime(r, 10 + r);
    editor().RowsToSyllables();
    editor().SelectRow(3);
    editor().Offst()->setValue(-0.5);
    QTest::mouseClick(editor().DoOff(), Qt::LeftButton);
    EXPECT_EQ(editor().Correct()->value(), 12.5);
    emit editor().Correct()->Up()->pressed(Qt::LeftButton);
    emit editor().Correct()->Up()->released(Qt::LeftButton, {}, {});
    EXPECT_EQ(timeText(3), QStringLiteral("00:12,510"));

    QTest::keyPress(editor().LISTA(), Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(editor().CorrectTimer()->isActive());
    EXPECT_EQ(editor().SelectedRow(), -1);
    EXPECT_TRUE(editor().lText()->isEnabled());
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("d "));
    editor().CorrectTimer_Timer();
    EXPECT_EQ(timeText(3), QStringLiteral("00:12,511"));
    QTest::keyRelease(editor().LISTA(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(editor().SelectedRow(), 3);
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("d "));
    expectInvariant();
}

TEST_F(EditorTest, HoldingKeypadPlusStepsTheRowAndReleaseStops) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b"));
    rows().setTime(0, 12.33);
    editor().RowsToSyllables();
    editor().SelectRow(0);
    editor().ShowSelectedRow();
    keyPress(editor().LISTA(), Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(editor().CorrectTimer()->isActive());
    for (int tick = 0; tick < 12; ++tick) editor().CorrectTimer_Timer();
    EXPECT_EQ(timeText(0), QStringLiteral("00:12,360"));
    EXPECT_NEAR(EditSyllables[1].Time, 12.36, 1e-6);
    keyRelease(editor().LISTA(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_FALSE(editor().CorrectTimer()->isActive());
    EXPECT_EQ(editor().SelectedRow(), 0);
    EXPECT_EQ(Syllables, EditSyllables);
}

TEST_F(EditorTest, CorrectionStepsGrowAndStopAtZero) {
    split(QStringLiteral("a"));
    editor().SelectRow(0);
    editor().CorrectDown(); // at 0: nothing
    EXPECT_FALSE(editor().CorrectTimer()->isActive());
    editor().CorrectUp();
    for (int tick = 0; tick < 25; ++tick) editor().CorrectTimer_Timer();
    EXPECT_NEAR(editor().Correct()->value(), 10 * 0.001 + 10 * 0.01 + 5 * 0.1, 1e-9);
    editor().StopCorrection();
    // A click on the box's up button writes the next time at once.
    emit editor().Correct()->Up()->pressed(Qt::LeftButton);
    emit editor().Correct()->Up()->released(Qt::LeftButton, {}, {});
    EXPECT_EQ(timeText(0), QStringLiteral("00:00,620"));
}

TEST_F(EditorTest, ATimeTypedIntoTheBoxIsTheRowsTime) {
    split(QStringLiteral("a b"));
    editor().SelectRow(1);
    editor().ShowSelectedRow();
    const QString otherRow = timeText(0);
    QLineEdit* box = editor().Correct()->TX();
    EXPECT_FALSE(box->isReadOnly());
    box->selectAll();
    for (const QChar c : QStringLiteral("1:15x,5"))
        keyClick(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : 0, {}, QString(c));
    EXPECT_EQ(box->text(), QStringLiteral("1:15,5")) << "a letter is no part of a time";
    keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("01:15,500"));
    EXPECT_EQ(timeText(1), QStringLiteral("01:15,500"));
    EXPECT_DOUBLE_EQ(EditSyllables[2].Time, 75.5);
    EXPECT_EQ(timeText(0), otherRow);

    // The arrows still step the time from what was typed.
    keyPress(box, Qt::Key_Up);
    ASSERT_TRUE(editor().CorrectTimer()->isActive());
    editor().CorrectTimer_Timer();
    editor().StopCorrection();
    EXPECT_EQ(timeText(1), QStringLiteral("01:15,501"));
}

TEST_F(EditorTest, DeletingALineEndMovesTheBreakUp) {
    split(QStringLiteral("a b\r\nc d"));
    selectRows({1});
    editor().DeleteSelectedLines();
    EXPECT_EQ(texts(), (std::vector<QString>{"a |", "c ", "d|"}));
    selectRows({0});
    editor().DeleteSelectedLines();
    EXPECT_EQ(texts(), (std::vector<QString>{"c ", "d|"}));
    expectInvariant();
    EXPECT_EQ(EditSyllables[1].LineText, QStringLiteral("c d"));
}

// The list is a list of rows: Home and End select the first and last rows and show them in the
// row tools, as the other keys that move the selection do, and a Delete then removes that row.
// With Shift they stretch the selection there. The view keeps the time and the text in sight.
TEST_F(EditorTest, HomeAndEndSelectTheFirstAndLastRows) {
    editor().resize(800, 520);
    editor().show();
    QTableView* list = editor().LISTA();
    const struct {
        const char* keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        int from;
        std::vector<bool> selected;
        QString shown;
        std::vector<QString> afterDelete;
    } cases[] = {
        {"End",
         Qt::Key_End,
         {},
         0,
         {false, false, false, false, true},
         "five",
         {"one ", "two ", "three|", "four |"}},
        {"Home",
         Qt::Key_Home,
         {},
         3,
         {true, false, false, false, false},
         "one ",
         {"two ", "three|", "four ", "five|"}},
        {"Shift+End",
         Qt::Key_End,
         Qt::ShiftModifier,
         2,
         {false, false, true, true, true},
         "five",
         {"one ", "two |"}},
        {"Shift+Home",
         Qt::Key_Home,
         Qt::ShiftModifier,
         1,
         {true, true, false, false, false},
         "one ",
         {"three|", "four ", "five|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        editor().ClearEditorLyrics();
        split(QStringLiteral("one two three\r\nfour five"));
        editor().SelectRow(c.from);
        keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(editor().SelectedRows(), c.selected);
        EXPECT_EQ(editor().lText()->text(), c.shown);
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << "the time and the text stay in view";
        keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(texts(), c.afterDelete);
        expectInvariant();
    }
}

// Home and End leave the first or last row the only one selected also when the current row is
// that row already and others are selected with it (the view changes no selection for a key that
// does not move its current row): a Delete then removes that row alone. Shift stretches from it.
TEST_F(EditorTest, HomeAndEndLeaveOneRowSelectedWhereverTheCurrentRowIs) {
    editor().resize(800, 520);
    editor().show();
    QTableView* list = editor().LISTA();
    const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier;
    const struct {
        const char* keys;
        int from;
        bool all; // every row selected first, by the Edit menu's "Select all"
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses;
        std::vector<bool> selected;
    } cases[] = {
        {"Shift+Home, Home",
         3,
         false,
         {{Qt::Key_Home, shift}, {Qt::Key_Home, none}},
         {true, false, false, false, false}},
        {"Shift+End, End",
         1,
         false,
         {{Qt::Key_End, shift}, {Qt::Key_End, none}},
         {false, false, false, false, true}},
        {"Select all on the first row, Home",
         0,
         true,
         {{Qt::Key_Home, none}},
         {true, false, false, false, false}},
        {"Select all on the last row, End",
         4,
         true,
         {{Qt::Key_End, none}},
         {false, false, false, false, true}},
        {"Shift+Home, Home, Shift+Down",
         3,
         false,
         {{Qt::Key_Home, shift}, {Qt::Key_Home, none}, {Qt::Key_Down, shift}},
         {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        editor().ClearEditorLyrics();
        split(QStringLiteral("one two three\r\nfour five"));
        editor().SelectRow(c.from);
        if (c.all) {
            editor().FocusOwner = QStringLiteral("Lista");
            editor().mnuEdit(5)->trigger();
            ASSERT_EQ(editor().SelectedRows(), std::vector<bool>(5, true));
        }
        for (const auto& [key, modifiers] : c.presses)
            QTest::keyClick(list, key, modifiers);
        EXPECT_EQ(editor().SelectedRows(), c.selected);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(rows().count(), 5 - std::count(c.selected.begin(), c.selected.end(), true));
        expectInvariant();
    }
}

// Whatever the host does in the list, the row that acts is one the host sees highlighted: Ctrl
// with a key that moves the current row does what the key does alone (the view moved the current
// row past the selection: the row tools went blank, a tap timed the first row and a Delete
// removed the row left behind), and a click or a drag that would leave the current row out of the
// selection (Ctrl taking rows out, Ctrl or Shift with the right button) leaves it on a highlighted
// row. The row tools show that row, a tap stamps it and a Delete removes the rows highlighted.
// Space with Ctrl is a tap too, and Ctrl+A does nothing in the list.
TEST_F(EditorTest, TheRowThatActsIsAlwaysAHighlightedRow) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 60), false));
    editor().resize(800, 520);
    editor().show();
    QTableView* list = editor().LISTA();
    constexpr int RowCount = 40;
    QString text;
    for (int i = 0; i < RowCount; ++i)
        text += QStringLiteral("w%1").arg(i) +
                (i % 6 == 5 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    text.chop(1);
    const auto fill = [&] {
        editor().ClearEditorLyrics();
        split(text);
        ASSERT_EQ(rows().count(), RowCount);
        for (int r = 0; r < RowCount; ++r)
            rows().setTime(r, r + 1);
        editor().RowsToSyllables();
    };
    struct Gesture {
        int key; // 0 for the mouse
        Qt::KeyboardModifiers modifiers;
        int row = -1; // where the button goes down
        Qt::MouseButton button = Qt::LeftButton;
        int toRow = -1; // where it comes up, when the pointer goes there
    };
    const auto at = [&](int row) {
        return list->visualRect(rows().index(row, EditorRows::ItemColumn)).center();
    };
    const auto click = [&](int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list->viewport(), button, modifiers, at(row));
    };
    const auto drag = [&](int from, int to, Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, modifiers, at(from));
        QTest::mouseEvent(QTest::MouseMove, list->viewport(), Qt::NoButton, modifiers, at(to));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, at(to));
    };
    const auto highlightedRows = [&] {
        std::vector<int> all;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            all.push_back(index.row());
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto start = [&] {
        fill();
        list->scrollToTop();
        click(5, Qt::LeftButton, {});
    };
    // Page Down moves as far as the view shows rows.
    start();
    QTest::keyClick(list, Qt::Key_PageDown);
    const int pageDown = editor().SelectedRow();
    ASSERT_GT(pageDown, 6);

    const auto fromFiveTo = [](int last) {
        std::vector<int> all;
        for (int row = 5; row <= last; ++row)
            all.push_back(row);
        return all;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const struct {
        const char* gestures;
        std::vector<Gesture> after; // row 5 clicked
        std::vector<int> highlighted;
        int acting;
    } cases[] = {
        {"Ctrl+Down twice", {{Qt::Key_Down, ctrl}, {Qt::Key_Down, ctrl}}, {7}, 7},
        {"Ctrl+Up twice", {{Qt::Key_Up, ctrl}, {Qt::Key_Up, ctrl}}, {3}, 3},
        {"Ctrl+Home", {{Qt::Key_Home, ctrl}}, {0}, 0},
        {"Ctrl+End", {{Qt::Key_End, ctrl}}, {RowCount - 1}, RowCount - 1},
        {"Ctrl+Page Down", {{Qt::Key_PageDown, ctrl}}, {pageDown}, pageDown},
        {"Ctrl+Page Up", {{Qt::Key_PageUp, ctrl}}, {0}, 0},
        {"Ctrl+Shift+Down twice",
         {{Qt::Key_Down, ctrl | shift}, {Qt::Key_Down, ctrl | shift}},
         {5, 6, 7},
         7},
        {"Shift+Down twice", {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, {5, 6, 7}, 7},
        {"Ctrl+Shift+End", {{Qt::Key_End, ctrl | shift}}, fromFiveTo(RowCount - 1), RowCount - 1},
        {"Ctrl+Space", {{Qt::Key_Space, ctrl}}, {6}, 6},
        {"Ctrl+A", {{Qt::Key_A, ctrl}}, {5}, 5},
        {"Shift+click, Ctrl+click on the current row", {{0, shift, 8}, {0, ctrl, 8}}, {5, 6, 7}, 7},
        {"Shift+click, Ctrl+click on another selected row",
         {{0, shift, 8}, {0, ctrl, 6}},
         {5, 7, 8},
         8},
        {"Ctrl+click on another row", {{0, ctrl, 9}}, {5, 9}, 9},
        {"Shift+click, Ctrl+drag up over two selected rows",
         {{0, shift, 8}, {0, ctrl, 7, Qt::LeftButton, 6}},
         {5, 8},
         8},
        {"Ctrl+drag down from another row", {{0, ctrl, 8, Qt::LeftButton, 10}}, {5, 8, 9, 10}, 10},
        {"Ctrl+right click on another row", {{0, ctrl, 9, Qt::RightButton}}, {5}, 5},
        {"Shift+right click on another row", {{0, shift, 9, Qt::RightButton}}, {5}, 5},
    };
    PlaySong();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gestures);
        for (const bool tap : {true, false}) {
            start();
            for (const Gesture& g : c.after) {
                if (g.key)
                    QTest::keyClick(list, Qt::Key(g.key), g.modifiers);
                else if (g.toRow < 0)
                    click(g.row, g.button, g.modifiers);
                else
                    drag(g.row, g.toRow, g.modifiers);
            }
            EXPECT_EQ(highlightedRows(), c.highlighted);
            EXPECT_EQ(editor().SelectedRow(), c.acting);
            EXPECT_EQ(editor().lText()->text(), rows().at(c.acting).Text);
            EXPECT_EQ(editor().Correct()->value(), c.acting + 1);
            if (tap) {
                std::vector<double> times;
                for (int r = 0; r < RowCount; ++r)
                    times.push_back(EditSyllables[r + 1].Time);
                advance(0.5);
                times[size_t(c.acting)] = GetAudioPosition() - 0.25;
                QTest::keyClick(list, Qt::Key_Space);
                for (int r = 0; r < RowCount; ++r)
                    EXPECT_NEAR(EditSyllables[r + 1].Time, times[size_t(r)], 1e-9) << r;
            } else {
                QStringList kept;
                for (int r = 0; r < RowCount; ++r)
                    if (std::find(c.highlighted.begin(), c.highlighted.end(), r) ==
                        c.highlighted.end())
                        kept << rows().at(r).Text;
                QTest::keyClick(list, Qt::Key_Delete);
                QStringList left;
                for (int r = 0; r < rows().count(); ++r)
                    left << rows().at(r).Text;
                EXPECT_EQ(left.join(QLatin1Char('/')).toStdString(),
                          kept.join(QLatin1Char('/')).toStdString());
            }
            expectInvariant();
        }
    }
}

// Only the list's own keys act in it. Letters and digits typed there (the view would search the
// rows for them), and text from an input method, leave the selection where the host put it: a
// Delete then removes the row the host clicked, and the offset shifts the rows the host selected,
// also after digits meant for the offset box, a label that takes no keys.
TEST_F(EditorTest, TypedLettersAndDigitsLeaveTheSelectionWhereTheHostPutIt) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    editor().resize(800, 520);
    editor().show();
    editor().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
    QTableView* list = editor().LISTA();
    const auto click = [list, this](int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(rows().index(row, column)).center());
    };
    split(QStringLiteral("Moon ri ver wi der than a mile\r\nver y wide"));
    for (int r = 0; r < rows().count(); ++r) rows().setTime(r, 10 + r);
    editor().RowsToSyllables();

    click(0, EditorRows::ItemColumn);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClicks(list, QStringLiteral("ver"));
    EXPECT_EQ(editor().SelectedRows(), std::vector<bool>({true, false, false, false, false, false,
                                                          false, false, false, false, false}));
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("Moon "));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(texts(), (std::vector<QString>{"ri ", "ver ", "wi ", "der ", "than ", "a ", "mile|",
                                             "ver ", "y ", "wide|"}));

    // Later, as a host goes on (the view would start a new search).
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    click(1, EditorRows::TimeColumn);
    click(3, EditorRows::TimeColumn, Qt::ControlModifier);
    QTest::mouseClick(editor().Offst()->TX(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), list) << "the offset box takes no keys";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05"));
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor().SelectedRows(), std::vector<bool>({false, true, false, true, false, false,
                                                          false, false, false, false}));
    editor().Offst()->setValue(0.5);
    QTest::mouseClick(editor().DoOff(), Qt::LeftButton);
    for (int r = 0; r < rows().count(); ++r)
        EXPECT_NEAR(EditSyllables[r + 1].Time, 11 + r + (r == 1 || r == 3 ? 0.5 : 0), 1e-9) << r;
    expectInvariant();

    // Text an input method gives, as for a letter made of a dead key and a vowel.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    click(0, EditorRows::ItemColumn);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("wi"));
    QApplication::sendEvent(list, &commit);
    EXPECT_EQ(editor().SelectedRow(), 0);
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("ri "));
}

// A split appends its rows after those in the list: the first row it adds comes into view, and
// the selection stays on the row the host chose, which the row tools show.
TEST_F(EditorTest, ASplitBringsTheFirstRowItAddsIntoView) {
    editor().resize(800, 520);
    editor().show();
    QTableView* list = editor().LISTA();
    QStringList lines;
    for (int line = 0; line < 17; ++line)
        lines << QStringLiteral("one two three four five six seven %1").arg(line);
    split(lines.join(QStringLiteral("\r\n")));
    ASSERT_EQ(rows().count(), 136);
    editor().SelectRow(2);
    editor().mnuKaraoke(2)->trigger(); // Split to lyrics, the text box still full
    ASSERT_EQ(rows().count(), 272);
    const QRect first = list->visualRect(rows().index(136, EditorRows::TimeColumn));
    EXPECT_TRUE(list->viewport()->rect().contains(first))
        << "row " << list->rowAt(0) << " at the top of the view";
    std::vector<bool> selected(272, false);
    selected[2] = true;
    EXPECT_EQ(editor().SelectedRows(), selected);
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("three "));
    expectInvariant();
}

TEST_F(EditorTest, TwoCopiedRowsPasteBeforeRowFive) {
    split(QStringLiteral("a b\r\nc d e f g"));
    for (int r = 0; r < rows().count(); ++r) rows().setTime(r, r + 1);
    editor().RowsToSyllables();
    selectRows({1, 2}); // "b" (break) and "c "
    keyClick(editor().LISTA(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(RowClipboard.UpperBound(), 2);
    editor().SelectRow(4);
    keyClick(editor().LISTA(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(texts(), (std::vector<QString>{"a ", "b|", "c ", "d ", "b|", "c ", "e ", "f ", "g|"}));
    EXPECT_EQ(timeText(4), QStringLiteral("0"));
    EXPECT_EQ(timeText(5), QStringLiteral("0"));
    EXPECT_EQ(timeText(6), FormatTimeMs(5));
    EXPECT_EQ(editor().SelectedRow(), 6);
    expectInvariant();
}

TEST_F(EditorTest, CopyWithoutSelectionThenPasteDoesNothing) {
    split(QStringLiteral("a b"));
    editor().LISTA()->clearSelection();
    editor().CopyRows();
    editor().PasteRows();
    EXPECT_EQ(rows().count(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EditorTest, InsertWithoutSelectionAppendsAndCopiesNothing) {
    split(QStringLiteral("a b"));
    editor().LISTA()->clearSelection();
    editor().InsertEmptyLine();
    EXPECT_EQ(texts(), (std::vector<QString>{"a ", "b|", ""}));
    editor().SelectRow(1);
    keyClick(editor().LISTA(), Qt::Key_Insert);
    EXPECT_EQ(rows().count(), 4);
    EXPECT_EQ(rows().at(1).LineText, QStringLiteral("a b"));
    EXPECT_FALSE(rows().at(1).Break);
    expectInvariant();
}

// After a Delete no row is selected: the time, break and inline boxes are empty and take nothing,
// for the row they showed is gone. Insert then puts an empty row where the deleted one stood,
// selected and in sight, and the boxes show it and write into it; with no current row either,
// the new row goes last, selected and in sight too.
TEST_F(EditorTest, AfterADeleteTheBoxesShowNoRowAndInsertShowsAndSelectsTheNewRow) {
    editor().resize(800, 520);
    editor().show();
    QTableView* list = editor().LISTA();
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("w%1").arg(i) +
                (i % 6 == 5 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    split(text);
    for (int r = 0; r < rows().count(); ++r)
        rows().setTime(r, r + 1);
    editor().RowsToSyllables();
    const auto inSight = [&](int row) {
        const QRect shown = list->visualRect(rows().index(row, EditorRows::ItemColumn));
        return shown.isValid() && shown.top() >= 0 && shown.bottom() <= list->viewport()->height();
    };
    const auto boxesShowNoRow = [&] {
        EXPECT_FALSE(editor().lText()->isEnabled());
        EXPECT_TRUE(editor().lText()->text().isEmpty());
        EXPECT_FALSE(editor().chBreak()->isEnabled());
        EXPECT_FALSE(editor().chBreak()->isChecked());
        EXPECT_FALSE(editor().Correct()->isEnabled());
        EXPECT_EQ(editor().Correct()->value(), 0);
    };
    editor().SelectRow(40);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Down); // row 40 ("w40 ", at 41 s) in the boxes
    ASSERT_EQ(editor().lText()->text(), QStringLiteral("w40 "));
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(rows().count(), 59);
    EXPECT_EQ(editor().SelectedRow(), -1);
    boxesShowNoRow();
    const std::vector<QString> afterDelete = texts();
    QTest::keyClicks(editor().lText(), QStringLiteral("typed"));
    QTest::keyClick(editor().lText(), Qt::Key_Return);
    EXPECT_EQ(texts(), afterDelete) << "nothing typed reaches a row";

    list->scrollToTop();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Insert);
    ASSERT_EQ(rows().count(), 60);
    EXPECT_EQ(editor().SelectedRow(), 40);
    EXPECT_TRUE(rows().at(40).Text.isEmpty());
    EXPECT_EQ(rows().at(41).Text, QStringLiteral("w41"));
    EXPECT_TRUE(inSight(40));
    EXPECT_TRUE(editor().lText()->isEnabled());
    EXPECT_TRUE(editor().lText()->text().isEmpty());
    EXPECT_EQ(editor().Correct()->value(), 42) << "the time of the row it stands before";
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClicks(editor().lText(), QStringLiteral("new"));
    QTest::keyClick(editor().lText(), Qt::Key_Return);
    EXPECT_EQ(rows().at(40).Text, QStringLiteral("new"));
    expectInvariant();

    list->selectionModel()->clear(); // no row selected, none current
    editor().ShowSelectedRow();
    boxesShowNoRow();
    list->scrollToTop();
    QTest::keyClick(list, Qt::Key_Insert);
    ASSERT_EQ(rows().count(), 61);
    EXPECT_EQ(editor().SelectedRow(), 60);
    EXPECT_TRUE(inSight(60));
    EXPECT_TRUE(editor().lText()->isEnabled());
    expectInvariant();
}

TEST_F(EditorTest, InlineEnterCommitsAndEscapeRestores) {
    split(QStringLiteral("one two\r\nthree four"));
    editor().SelectRow(0);
    keyClick(editor().LISTA(), Qt::Key_Return);
    ASSERT_TRUE(editor().lText()->hasFocus() || editor().lText()->isEnabled());
    editor().lText()->setText(QStringLiteral("uno "));
    for (const char c : {'[', 'x', ']'}) {
        const QString text(QLatin1Char{c});
        keyPress(editor().lText(), c == 'x' ? Qt::Key_X : (c == '[' ? Qt::Key_BracketLeft : Qt::Key_BracketRight), {}, text);
    }
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("uno x"));
    editor().lText()->setText(QStringLiteral("uno "));
    keyClick(editor().lText(), Qt::Key_Return);
    EXPECT_EQ(rows().at(0).Text, QStringLiteral("uno "));
    EXPECT_EQ(EditSyllables[1].LineText, QStringLiteral("uno two"));
    EXPECT_EQ(EditSyllables[2].LineText, QStringLiteral("uno two"));
    EXPECT_EQ(EditSyllables[3].LineText, QStringLiteral("three four"));

    editor().SelectRow(2);
    keyClick(editor().LISTA(), Qt::Key_Return);
    editor().SavedInlineText = QStringLiteral("three ");
    editor().lText()->setText(QStringLiteral("changed"));
    keyClick(editor().lText(), Qt::Key_Escape);
    EXPECT_EQ(editor().lText()->text(), QStringLiteral("three "));
    EXPECT_EQ(rows().at(2).Text, QStringLiteral("three "));
}

TEST_F(EditorTest, SeekingToARowRoundsToWholeSeconds) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 30), false));
    split(QStringLiteral("a b c"));
    rows().setTime(0, 12.5);
    rows().setTime(1, 13.5);
    editor().RowsToSyllables();
    const struct {
        int row;
        double seconds;
    } cases[] = {{0, 12}, {1, 14}};
    for (const auto& c : cases) {
        editor().SelectRow(c.row);
        editor().SeekToRow();
        EXPECT_NEAR(GetAudioPosition(), c.seconds, 0.01) << c.row;
    }
    editor().SelectRow(2); // time 0: untimed
    editor().SeekToRow();
    EXPECT_NEAR(GetAudioPosition(), 14, 0.01);
    EditFile = QStringLiteral("/other.mp3");
    editor().SelectRow(0);
    editor().SeekToRow();
    EXPECT_NEAR(GetAudioPosition(), 14, 0.01);
}

// On a MIDI song the taps stamp the song's own time (read at the key press, as on an audio song)
// and a seek to a row goes to its time less the MIDI lead.
TEST_F(EditorTest, OnAMidiSongTapsStampTheSongTimeAndSeeksGoThere) {
    const QString path = dir_.filePath(QStringLiteral("song.mid"));
    using platform::midi::test::SongBuilder;
    ASSERT_TRUE(WriteText(path, SongBuilder(768).note(0, 40 * 768, 60).end(40 * 768).bytes()));
    ASSERT_TRUE(OpenName(path, false));
    ASSERT_TRUE(MidiMode);
    ASSERT_NEAR(SongLength, 20, 0.01) << "forty beats at 120 a minute";
    split(QStringLiteral("one two three"));
    editor().SelectRow(0);
    const MidiPlayer& midi = UseMidiPlayer();
    const double taps[] = {2.25, 5.5, 12.0};
    for (int i = 0; i < 3; ++i) {
        advance(taps[i] - midi.MidiTime());
        keyClick(editor().LISTA(), Qt::Key_Space);
        EXPECT_NEAR(EditSyllables[i + 1].Time, taps[i] - 0.25, 0.001) << i;
        EXPECT_EQ(timeText(i), FormatTimeMs(EditSyllables[i + 1].Time)) << i;
        EXPECT_EQ(Syllables[i + 1].Time, EditSyllables[i + 1].Time) << "the karaoke window's too";
    }
    const struct {
        int row;
        double seconds;
    } seeks[] = {{1, 5.25 - 0.7}, {0, 2.0 - 0.7}, {2, 11.75 - 0.7}};
    for (const auto& seek : seeks) {
        editor().SelectRow(seek.row);
        editor().SeekToRow();
        EXPECT_NEAR(midi.MidiTime(), seek.seconds, 0.01) << seek.row;
        EXPECT_EQ(PlayState, StatePlaying) << seek.row;
    }
    advance(1.0);
    EXPECT_NEAR(midi.MidiTime(), 11.75 - 0.7 + 1.0, 0.01) << "the song plays on from there";
}

TEST_F(EditorTest, TheBreakBoxTogglesTheRowsLineEnd) {
    split(QStringLiteral("a b c"));
    editor().SelectRow(0);
    editor().chBreak()->click();
    EXPECT_TRUE(rows().at(0).Break);
    EXPECT_EQ(EditSyllables[1].LineText, QStringLiteral("a "));
    EXPECT_EQ(EditSyllables[2].LineText, QStringLiteral("b c"));
}

TEST_F(EditorTest, NewAsksOnlyWithRowsAndClearsThePlayersLyrics) {
    ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav")), false));
    split(QStringLiteral("a b"));
    dialogs_.messageAnswers.push_back(MessageAnswer::No);
    editor().NewLyrics();
    EXPECT_EQ(rows().count(), 2);
    dialogs_.messageAnswers.push_back(MessageAnswer::Yes);
    editor().NewLyrics();
    EXPECT_EQ(rows().count(), 0);
    EXPECT_FALSE(Syllables.HasItems());
    EXPECT_TRUE(editor().Lyrics()->toPlainText().isEmpty());
    const int asked = dialogs_.messageCount();
    editor().NewLyrics();
    EXPECT_EQ(dialogs_.messageCount(), asked);
}

TEST_F(EditorTest, UpdateLyricsWithoutASongEmptiesTheFileAndCopiesTheRows) {
    EditFile = QStringLiteral("/some/song.mp3");
    split(QStringLiteral("a b"));
    EXPECT_FALSE(Syllables.HasItems()); // no song: nothing pushed
    editor().mnuFile(12)->trigger();
    EXPECT_TRUE(EditFile.isEmpty());
    EXPECT_TRUE(editor().StatusPanel()->text().isEmpty());
    EXPECT_EQ(Syllables, EditSyllables);
    EXPECT_EQ(rows().count(), 2);
}

TEST_F(EditorTest, EditMenuFollowsTheFocusOwner) {
    split(QStringLiteral("a b"));
    editor().FocusOwner.clear();
    editor().EditRemoveAll();
    editor().EditSelectAll();
    editor().EditPaste();
    EXPECT_EQ(rows().count(), 2);
    editor().FocusOwner = QStringLiteral("Lista");
    editor().EditSelectAll();
    editor().EditCut();
    EXPECT_EQ(rows().count(), 0);
    EXPECT_EQ(RowClipboard.UpperBound(), 2);
    editor().EditPaste(); // onto the empty list
    EXPECT_EQ(texts(), (std::vector<QString>{"a ", "b|"}));
    editor().FocusOwner = QStringLiteral("Lyrics");
    editor().EditRemoveAll();
    EXPECT_TRUE(editor().Lyrics()->toPlainText().isEmpty());
    EXPECT_EQ(rows().count(), 2);
}

TEST_F(EditorTest, KeysAndMenusOnAnEmptyListDoNothing) {
    Editor& e = editor();
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Delete), int(Qt::Key_Return), int(Qt::Key_Up), int(Qt::Key_Down)})
        keyClick(e.LISTA(), key);
    keyClick(e.LISTA(), Qt::Key_Plus, Qt::KeypadModifier);
    keyClick(e.LISTA(), Qt::Key_V, Qt::ControlModifier);
    for (QAction* action : {e.mnuEdit(0), e.mnuEdit(1), e.mnuEdit(2), e.mnuEdit(3), e.mnuEdit(5), e.mnuEdit(6),
                            e.mnuKaraoke(0), e.mnuKaraoke(2), e.mnuKaraoke(3), e.mnuKaraoke(8)})
        action->trigger();
    e.ShiftSelectedTimes();
    e.ApplyCorrection();
    e.SeekToRow();
    e.chBreak()->click();
    EXPECT_EQ(e.Rows().count(), 0);
    e.mnuKaraoke(5)->trigger(); // Insert on an empty list makes one empty row
    EXPECT_EQ(e.Rows().count(), 1);
    expectInvariant();
}

TEST_F(EditorTest, LyricsDetailsFollowsTheWorkingList) {
    editor().mnKaraoke()->aboutToShow();
    EXPECT_FALSE(editor().mnuKaraoke(0)->isEnabled());
    split(QStringLiteral("a"));
    editor().mnKaraoke()->aboutToShow();
    EXPECT_TRUE(editor().mnuKaraoke(0)->isEnabled());
}

TEST_F(EditorTest, GraphicsWithoutASongExplains) {
    editor().Detale()->click();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("DetailsNoMedia")));
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Information);
}

TEST_F(EditorTest, HelpOpensTheTutorialAndReleasePages) {
    RecordingUrlOpener opener;
    ScopedUrlOpener scoped(opener);
    editor().mnuHelp(0)->trigger();
    editor().mnuHelp(2)->trigger();
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], QUrl(TutorialAddress()));
    EXPECT_EQ(opener.opened[1], QUrl(ReleasePageAddress()));
}

TEST_F(EditorTest, ThePositionComesBackAsItWasLeft) {
    SetRegValue(ProgramKey, QStringLiteral("editor position"), QStringLiteral("1200,900,11250,6000"));
    EXPECT_EQ(editor().frameGeometry().topLeft(), QPoint(80, 60));
    EXPECT_EQ(editor().size(), QSize(750, 400));
    unload<Editor>();
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("editor position")), QStringLiteral("1200,900,11250,6000"));
    for (const char* bad : {"garbage", "1,2,3", "1,2,x,4", "99999999999999,1,1,1", ",,,"}) {
        SetRegValue(ProgramKey, QStringLiteral("editor position"), QString::fromLatin1(bad));
        const QSize design = editor().size();
        EXPECT_GE(design.width(), 567) << bad;
        unload<Editor>();
    }
    SetRegValue(ProgramKey, QStringLiteral("editor position"), QStringLiteral("0,0,15,15"));
    // Never below the smallest size, nor narrower than the bottom bar's captions need.
    EXPECT_GE(editor().minimumWidth(), 567);
    EXPECT_EQ(editor().size(), QSize(editor().minimumWidth(), 320));
}

TEST_F(EditorTest, FontSettingsChangeTheListAndTheFaceOfTheBoxes) {
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setBold(true);
    dialogs_.fontAnswers.push_back(chosen);
    const int boxSize = editor().Lyrics()->font().pointSize();
    editor().mnuEdit(8)->trigger();
    EXPECT_EQ(editor().LISTA()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(editor().LISTA()->font().bold());
    EXPECT_EQ(editor().Lyrics()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(editor().Lyrics()->font().bold());
    EXPECT_EQ(editor().Lyrics()->font().pointSize(), boxSize);
    unload<Editor>();
    EXPECT_EQ(Theme->EditorFont(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(Theme->EditorFontBold());
    EXPECT_TRUE(editor().Lyrics()->font().bold());
}

TEST_F(EditorTest, BadTextSplitsWithoutHarm) {
    QString words;
    for (int i = 0; i < 100000; ++i) words += (i % 10 == 9) ? QStringLiteral("w\r\n") : QStringLiteral("w ");
    split(words + QStringLiteral("lone\rcr\nlf") + QChar(0) + QStringLiteral("nul"));
    EXPECT_GT(rows().count(), 100000);
    expectInvariant();
    editor().SelectRow(rows().count() - 1);
    editor().DeleteSelectedLines();
    editor().fnMoveTime();
}

} // namespace
} // namespace canterel::test
