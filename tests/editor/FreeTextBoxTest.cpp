// The editor's text box holds a long line in blocks; the host meets one line of characters: the
// cursor, a selection and what is typed know no cut.
#include "editor/FreeTextBox.h"

#include "editor/FreeTextJoints.h"
#include "app/ManagedDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace canterel::test {
namespace {

// One line of 100,000 characters: words parted by spaces, and letters without a space.
QString Words() {
    return QStringLiteral("word ").repeated(20000);
}
QString Letters() {
    QString letters;
    for (int i = 0; i < 100000; ++i)
        letters += QChar(u'a' + i % 26);
    return letters;
}

class FreeTextBoxTest : public testing::Test {
protected:
    FreeTextBoxTest() {
        box_.resize(420, 300);
        box_.show();
    }
    ~FreeTextBoxTest() override { QApplication::clipboard()->clear(); }

    // The position of the document at the end of the `n`th block (from 1) that the next block
    // goes on from: where the box cuts the line.
    int cut(int n) const {
        for (QTextBlock block = box_.document()->begin(); block.isValid(); block = block.next())
            if (Continues(block.next()) && --n == 0) return block.position() + block.length() - 1;
        ADD_FAILURE() << "no such cut";
        return 0;
    }
    void place(int position) {
        QTextCursor cursor(box_.document());
        cursor.setPosition(position);
        box_.setTextCursor(cursor);
    }
    int here() const { return TextPosition(*box_.document(), box_.textCursor().position()); }
    QString copied() {
        QTest::keyClick(&box_, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }
    // The line of the box the character at text position `at` is drawn on, as its block and
    // line number.
    std::pair<int, int> drawnLine(int at) const {
        const int position = DocumentPosition(*box_.document(), at);
        const QTextBlock block = box_.document()->findBlock(position);
        box_.document()->documentLayout()->blockBoundingRect(block); // lays the block out
        return {block.blockNumber(),
                block.layout()->lineForTextPosition(position - block.position()).lineNumber()};
    }

    FreeTextBox box_;
};

// Right and Left move one character at each of the first two cuts of the line, with and without
// spaces at the cut; the cursor then stands before the character of the text it should.
TEST_F(FreeTextBoxTest, RightAndLeftMoveOneCharacterAcrossACut) {
    for (const QString& text : {Words(), Letters()}) {
        box_.setFreeText(text);
        for (const int n : {1, 2}) {
            const int start = TextPosition(*box_.document(), cut(n)) - 6;
            place(cut(n) - 6);
            ASSERT_EQ(here(), start);
            for (int step = 1; step <= 12; ++step) {
                QTest::keyClick(&box_, Qt::Key_Right);
                ASSERT_EQ(here(), start + step) << "cut " << n << ", Right " << step;
            }
            for (int step = 11; step >= 0; --step) {
                QTest::keyClick(&box_, Qt::Key_Left);
                ASSERT_EQ(here(), start + step) << "cut " << n << ", Left " << step;
            }
        }
        place(0);
        for (int press = 0; press < 8192; ++press)
            QTest::keyClick(&box_, Qt::Key_Right);
        EXPECT_EQ(here(), 8192);
        QTest::keyClick(&box_, Qt::Key_X);
        EXPECT_EQ(box_.freeText(), QString(text).insert(8192, u'x'));
    }
}

// A selection made with Shift and the arrows across a cut holds as many characters of the text
// as the presses, in a line of words and in one without a space.
TEST_F(FreeTextBoxTest, AShiftSelectionAcrossACutHoldsOneCharacterAPress) {
    for (const QString& text : {Words(), Letters()}) {
        box_.setFreeText(text);
        const int at = TextPosition(*box_.document(), cut(1));
        place(cut(1) + 3);
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(&box_, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(copied(), text.mid(at - 2, 4));
        place(cut(1) - 2);
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(&box_, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(copied(), text.mid(at - 2, 4));

        // What is typed where the cursor came to the cut is selected back as it was typed.
        place(cut(1) - 1);
        QTest::keyClick(&box_, Qt::Key_Right);
        QTest::keyClicks(&box_, QStringLiteral("X409"));
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(&box_, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(copied(), QStringLiteral("X409"));
        EXPECT_EQ(box_.freeText(), QString(text).insert(at, QStringLiteral("X409")));
    }
}

// An edit at a cut of a line of words leaves the line one line: the word it makes or touches is
// drawn on one line of the box, no cut stands inside a word, before a space or beside an empty
// block, and an undo and a redo take the edit back and bring it again whole.
TEST_F(FreeTextBoxTest, AnEditAtACutLeavesTheWordsItTouchesOnOneLine) {
    const QString text = Words();
    const struct {
        const char* name;
        int from;    // where the cursor stands, from the cut, in the document
        int rights;  // Right presses that take it on first
        Qt::Key key; // pressed once, or else the text typed
        QString typed;
        int word;       // a character of the word that must be drawn on one line, from the cut
        QString edited; // what "word word word " around the cut (from 5 before it) becomes
    } edits[] = {
        {"typed after the cut", 1, 0, Qt::Key_unknown, QStringLiteral("X409"), 0,
         QStringLiteral("word X409word word ")},
        {"typed before the cut", -1, 0, Qt::Key_unknown, QStringLiteral("X409"), -1,
         QStringLiteral("wordX409 word word ")},
        {"typed where Right took the cursor", -1, 1, Qt::Key_unknown, QStringLiteral("X409"), 0,
         QStringLiteral("word X409word word ")},
        {"space deleted back", 1, 0, Qt::Key_Backspace, {}, -1, QStringLiteral("wordword word ")},
        {"space deleted", -1, 0, Qt::Key_Delete, {}, -1, QStringLiteral("wordword word ")},
        {"letter deleted", 1, 0, Qt::Key_Delete, {}, 0, QStringLiteral("word ord word ")},
        {"line break", 1, 0, Qt::Key_Return, {}, 1, QStringLiteral("word \nword word ")},
        {"space typed", 1, 0, Qt::Key_Space, {}, 1, QStringLiteral("word  word word ")},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        box_.setFreeText(text);
        const int at = TextPosition(*box_.document(), cut(1));
        ASSERT_EQ(text.mid(at - 5, 15), QStringLiteral("word word word "));
        place(cut(1) + edit.from);
        for (int press = 0; press < edit.rights; ++press)
            QTest::keyClick(&box_, Qt::Key_Right);
        if (edit.key == Qt::Key_unknown)
            QTest::keyClicks(&box_, edit.typed);
        else
            QTest::keyClick(&box_, edit.key);
        const QString after = box_.freeText();
        EXPECT_EQ(after, text.left(at - 5) + edit.edited + text.mid(at + 10));

        const int inWord = at + edit.word;
        int first = inWord, last = inWord;
        while (first > 0 && !after[first - 1].isSpace())
            --first;
        while (last + 1 < after.size() && !after[last + 1].isSpace())
            ++last;
        EXPECT_EQ(drawnLine(first), drawnLine(last))
            << after.mid(first, last - first + 1).toStdString();
        for (QTextBlock block = box_.document()->begin(); block.isValid(); block = block.next()) {
            if (!Continues(block.next())) continue;
            EXPECT_TRUE(block.text().endsWith(u' ')) << block.blockNumber();
            EXPECT_FALSE(block.next().text().startsWith(u' ')) << block.blockNumber();
        }

        // A step for each key typed beside the cut, none for a mend alone.
        const int keys = std::max<int>(1, edit.typed.size());
        int undos = 0;
        while (undos < keys && box_.freeText() != text) {
            QTest::keyClick(&box_, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_NE(box_.freeText(), after) << "undo " << undos;
            ++undos;
        }
        EXPECT_EQ(box_.freeText(), text);
        for (int redo = 0; redo < undos; ++redo)
            QTest::keyClick(&box_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(box_.freeText(), after);
    }
}

// Runs this program's test `name` on an X server of its own, with the toolkit's key bindings of
// a bare X desktop; whether it ran there and passed.
void PassesOnX(const char* name) {
    const QStringList missing = ManagedDisplay::MissingTools();
    if (!missing.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "missing: " << missing.join(' ').toStdString();
        GTEST_SKIP() << "missing: " << missing.join(' ').toStdString();
    }
    ManagedDisplay display;
    ASSERT_TRUE(display.Start()) << "Xvfb and openbox did not come up: " << display.Said().toStdString();
    QProcessEnvironment environment = display.Environment();
    // A desktop named in the environment brings its own key bindings.
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                                "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "QT_QPA_PLATFORMTHEME"})
        environment.remove(QString::fromLatin1(desktop));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + QString::fromLatin1(name)});
    const bool ended = run.waitForFinished(300000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const QString said = QString::fromLocal8Bit(run.readAll());
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                said.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << said.toStdString();
}

// Ctrl+Y redoes as Ctrl+Shift+Z does: what was typed in a short line, and what was typed or
// pasted at a cut of a long line. The offscreen platform's key bindings take Ctrl+Y for redo
// themselves, a bare X desktop's do not: there only the box's own mapping makes it redo, so the
// test runs there too.
TEST_F(FreeTextBoxTest, CtrlYAndCtrlShiftZBothRedo) {
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    if (onX) {
        ASSERT_FALSE(QKeySequence::keyBindings(QKeySequence::Redo)
                         .contains(QKeySequence(Qt::ControlModifier | Qt::Key_Y)))
            << "the toolkit redoes at Ctrl+Y itself: the box's own mapping goes untested";
    }
    const struct {
        const char* name;
        bool atCut;
        bool paste;
    } edits[] = {{"typed in a short line", false, false},
                 {"typed at a cut", true, false},
                 {"pasted at a cut", true, true}};
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } redoKeys[] = {{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier}};
    for (const auto& edit : edits) {
        for (const auto& redo : redoKeys) {
            SCOPED_TRACE(std::string(edit.name) + ", " + redo.name);
            box_.setFreeText(edit.atCut ? Words() : QStringLiteral("a short line"));
            const QString before = box_.freeText();
            place(edit.atCut ? cut(1) + 1 : 2);
            if (edit.paste) {
                QApplication::clipboard()->setText(QStringLiteral("la la\nda "));
                QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(&box_, QStringLiteral("new "));
            }
            const QString after = box_.freeText();
            ASSERT_NE(after, before);
            int undos = 0;
            while (undos < 8 && box_.freeText() != before) {
                QTest::keyClick(&box_, Qt::Key_Z, Qt::ControlModifier);
                ++undos;
            }
            ASSERT_EQ(box_.freeText(), before);
            for (int step = 0; step < undos; ++step)
                QTest::keyClick(&box_, redo.key, redo.modifiers);
            EXPECT_EQ(box_.freeText(), after);
        }
    }
    if (!onX) PassesOnX("FreeTextBoxTest.CtrlYAndCtrlShiftZBothRedo");
}

} // namespace
} // namespace canterel::test
