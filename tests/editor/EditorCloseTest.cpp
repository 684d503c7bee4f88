// Closing the editor while it holds work: rows or free text changed since they were opened or
// last saved are not lost without a question, whichever way the editor is closed; No keeps
// everything as it was; work as opened, saved or emptied closes at once.
#include "core/DecimalSeparator.h"
#include "editor/Editor.h"
#include "editor/FreeTextBox.h"
#include "engine/MP3ClassFixtures.h"
#include "engine/TransportFixture.h"
#include "support/WaitFor.h"
#include "ui/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace canterel::test {
namespace {

class EditorCloseTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        if (HasFatalFailure()) return;
        path_ = song(QStringLiteral("song.wav"));
        ASSERT_TRUE(OpenName(path_, false));
        // The song's lyrics, as read when it opened.
        Syllables.Append(Syllable{{}, QStringLiteral("Hel"), 0.5, false});
        Syllables.Append(Syllable{{}, QStringLiteral("lo"), 1.25, true});
    }

    Editor& editor() { return form<Editor>(); }

    // What the editor holds, to see that a No keeps all of it.
    struct Held {
        SyllableArray rows;
        QString text;
        bool operator==(const Held&) const = default;
    };
    Held held() { return {EditSyllables, editor().Lyrics()->freeText()}; }

    // The questions asked since the last look.
    int questions() {
        int asked = 0;
        for (const auto& call : dialogs_.calls)
            if (call.buttons == MessageButtons::YesNoDefaultNo &&
                call.text ==
                    QStringLiteral("All data inside editor will be lost.\r\nContinue anyway?"))
                ++asked;
        dialogs_.calls.clear();
        return asked;
    }

    // The ways to close the editor.
    struct Close {
        const char* way;
        std::function<void()> close;
    };
    std::vector<Close> closes() {
        return {
            {"File > Exit", [this] { editor().mnuFile(14)->trigger(); }},
            {"the window's close", [this] { editor().close(); }},
            {"the player's editor command", [] { ToggleEditor(); }},
        };
    }

    // Saves the rows into the song through the File menu and waits for the save to be done.
    void saveIntoTheSong() {
        const QByteArray before = readFile(path_);
        editor().mnuFile(5)->trigger();
        ASSERT_TRUE(WaitFor([&] { return readFile(path_) != before; })) << "saved";
    }

    const ScopedDecimalSeparator point_{u'.'};
    QString path_;
};

TEST_F(EditorCloseTest, ChangedWorkIsAskedForAndNoKeepsItWhicheverWayTheEditorCloses) {
    const struct {
        const char* work;
        std::function<void()> make;
        bool asks;
    } works[] = {
        {"the song's rows as opened", [] {}, false},
        {"a row selected with End",
         [this] {
             editor().SelectRow(0);
             QTest::keyClick(editor().LISTA(), Qt::Key_End);
         },
         false},
        {"a row added", [this] { editor().AddNewLine(); }, true},
        {"a line break set",
         [this] {
             editor().SelectRow(0);
             editor().chBreak()->click();
         },
         true},
        {"a row's text changed inline",
         [this] {
             editor().SelectRow(1);
             editor().BeginInlineEdit();
             QTest::keyClicks(editor().lText(), QStringLiteral("w"));
             QTest::keyClick(editor().lText(), Qt::Key_Return);
         },
         true},
        {"text typed", [this] { QTest::keyClicks(editor().Lyrics(), QStringLiteral("la la")); },
         true},
        {"text typed and split into rows",
         [this] {
             QTest::keyClicks(editor().Lyrics(), QStringLiteral("la la "));
             editor().SplitTextToLyrics();
         },
         true},
        {"rows changed and saved into the song",
         [this] {
             editor().AddNewLine();
             saveIntoTheSong();
         },
         false},
        {"text typed, split and the rows saved",
         [this] {
             QTest::keyClicks(editor().Lyrics(), QStringLiteral("la la "));
             editor().SplitTextToLyrics();
             saveIntoTheSong();
         },
         false},
        {"text typed and saved as text",
         [this] {
             QTest::keyClicks(editor().Lyrics(), QStringLiteral("la la"));
             dialogs_.fileAnswers.push_back({dir_.filePath(QStringLiteral("words.txt"))});
             editor().SaveTextFile();
         },
         false},
        {"every row removed",
         [this] {
             editor().AddNewLine();
             editor().ClearEditorLyrics();
         },
         false},
    };
    for (const auto& work : works) {
        for (const auto& way : closes()) {
            SCOPED_TRACE(std::string(work.work) + ", " + way.way);
            editor().show();
            work.make();
            dialogs_.calls.clear();
            if (work.asks) {
                const Held before = held();
                dialogs_.messageAnswers = {MessageAnswer::No};
                way.close();
                EXPECT_EQ(questions(), 1);
                ASSERT_TRUE(isLoaded<Editor>()) << "No keeps the editor";
                EXPECT_TRUE(editor().isVisible());
                EXPECT_TRUE(held() == before) << "and its work";
                dialogs_.messageAnswers = {MessageAnswer::Yes};
            }
            way.close();
            EXPECT_EQ(questions(), work.asks ? 1 : 0);
            EXPECT_TRUE(WaitFor([] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !isLoaded<Editor>();
            })) << "closed";
            EXPECT_FALSE(EditorOpen);
            unload<Editor>();
        }
    }
}

// The song the editor saves into was moved away after it opened: the save says that the file is
// not there and writes nothing, and the rows stay in the editor, still to be saved.
TEST_F(EditorCloseTest, ASaveIntoASongMovedAwayIsToldAndTheWorkKept) {
    editor().show();
    editor().AddNewLine();
    const Held before = held();
    const QString moved = dir_.filePath(QStringLiteral("moved.wav"));
    const QByteArray original = readFile(path_);
    ASSERT_TRUE(QFile::rename(path_, moved));
    dialogs_.calls.clear();
    editor().mnuFile(5)->trigger();
    ASSERT_TRUE(WaitFor([this] { return dialogs_.messageCount() > 0; })) << "the save says so";
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("The file could not be saved.\r\n") + path_ +
                                          QStringLiteral(": No such file"));
    EXPECT_FALSE(QFile::exists(path_)) << "nothing was written";
    EXPECT_EQ(readFile(moved), original);
    EXPECT_TRUE(held() == before);
    EXPECT_EQ(editor().StatusPanel()->text(), path_);
    dialogs_.calls.clear();
    editor().close();
    EXPECT_EQ(questions(), 1) << "the work is still unsaved";
    EXPECT_TRUE(isLoaded<Editor>());
}

// Yes to the question means what it says: the work is gone everywhere. The player, and so the
// karaoke window, has the song's rows again, as the song has them, and the editor opened again
// shows them and closes without a question, whichever way it was closed. Rows saved into the song
// are the song's from then on.
TEST_F(EditorCloseTest, YesGivesThePlayerTheSongsRowsBack) {
    const SyllableArray opened = Syllables;
    const auto closed = [] {
        return WaitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !isLoaded<Editor>();
        });
    };
    const auto closeWithYes = [&](const std::function<void()>& close) {
        dialogs_.calls.clear();
        dialogs_.messageAnswers = {MessageAnswer::Yes};
        close();
        EXPECT_EQ(questions(), 1);
        EXPECT_TRUE(closed());
    };
    const auto reopenedShows = [&](const SyllableArray& rows) {
        editor().show();
        EXPECT_TRUE(EditSyllables == rows);
        dialogs_.calls.clear();
        editor().close();
        EXPECT_EQ(questions(), 0) << "nothing unsaved";
        EXPECT_TRUE(closed());
    };
    for (const auto& way : closes()) {
        SCOPED_TRACE(way.way);
        editor().show();
        editor().SelectRow(0);
        QTest::keyClick(editor().LISTA(), Qt::Key_Delete);
        ASSERT_EQ(Syllables.UpperBound(), 1) << "the karaoke window follows the edit";
        closeWithYes(way.close);
        EXPECT_TRUE(Syllables == opened);
        reopenedShows(opened);
    }

    editor().show();
    editor().SelectRow(0);
    QTest::keyClick(editor().LISTA(), Qt::Key_Delete);
    saveIntoTheSong();
    const SyllableArray saved = EditSyllables;
    ASSERT_EQ(saved.UpperBound(), 1);
    editor().AddNewLine();
    closeWithYes([this] { editor().close(); });
    EXPECT_TRUE(Syllables == saved);
    reopenedShows(saved);
}

// The question's default button is No: Return, as Escape, on the question keeps the editor and
// its work; only Yes lets them go.
TEST_F(EditorCloseTest, ReturnAndEscapeOnTheQuestionKeepTheWork) {
    QtDialogs qtDialogs;
    const ScopedDialogs asked(qtDialogs);
    // Presses on the question once it shows: the box runs a loop of its own, the timer in it.
    const auto answerWith = [](std::function<void(QMessageBox&)> press) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            press(*box);
        });
        timer->start();
    };
    editor().show();
    editor().AddNewLine();
    const Held before = held();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(QTest::toString(key));
        answerWith([key](QMessageBox& box) { QTest::keyClick(&box, key); });
        editor().close();
        ASSERT_TRUE(isLoaded<Editor>()) << "the editor stays";
        EXPECT_TRUE(editor().isVisible());
        EXPECT_TRUE(held() == before) << "with its work";
    }
    answerWith([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    editor().close();
    EXPECT_TRUE(WaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !isLoaded<Editor>();
    })) << "Yes closes it";
}

} // namespace
} // namespace canterel::test
