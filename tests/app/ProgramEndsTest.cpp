// Every way to end the real program under a window manager (openbox, on an X server of the
// test's own), driven with real clicks and keys: Exit in the player's menu ends with status 0 and
// the saved list written. Under valgrind's memcheck (the program built without sanitizers, named
// by CANTEREL_PLAIN_PROGRAM), no end reads, writes or frees memory already freed: the menus and
// windows the end unloads are never deleted under their own handlers, which the toolkit goes on
// using as they return, inside its own library where a sanitizer does not look; nor does any
// worker of the start read or write memory the program does not hold.
#include "ManagedDisplay.h"
#include "Memcheck.h"
#include "ProgramEnvironment.h"
#include "support/TestData.h"
#include "engine/SilentWav.h"
#include "playlist/UserList.h"
#include "ui/WindowShapes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// The player's close button, in the player's pixels.
const QRect PlayerCloseButton(333, 6, 11, 10);

class ProgramEndsTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        song_ = songs_.filePath(QStringLiteral("evening.wav"));
        ASSERT_TRUE(test::WriteSilentWav(song_, 60));
    }
    void TearDown() override {
        if (!ended()) {
            program_.kill();
            program_.waitForFinished();
        }
        ManagedDisplayTest::TearDown();
    }

    // Starts `program` with `arguments` and waits for the player to stand still. Under
    // valgrind every step takes many times as long: `slow` gives the waits room for it.
    void start(const QString& program, const QStringList& arguments, int slow) {
        slow_ = slow;
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(program, arguments);
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty(); }, 60s * slow_))
            << "the player did not show";
        player_ = display_.SettledGeometry(player());
    }

    QString named(const QString& name, bool playerSized) const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Name(id) == name && (!playerSized || at.size() == playerSize_)) return id;
        return {};
    }
    QString player() const { return named(QStringLiteral("Canterel"), true); }
    QString editor() const { return named(QStringLiteral("Karaoke editor"), false); }
    // The box that asks before the editor's work goes.
    QString question() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id) && display_.Name(id) == QLatin1String("Canterel")) return id;
        return {};
    }
    // A popup menu of the program, open: the one window of ours the manager does not frame.
    bool menuOpen() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                    .contains(QStringLiteral("Override Redirect State: yes")))
                return true;
        return false;
    }
    bool ended() const { return program_.state() == QProcess::NotRunning; }

public:
    // The ways to end and what the editor does on the way.
    void openPlayersMenu() {
        const QPoint at = player_.topLeft() + QPoint(100, 60);
        display_.Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(WaitUntil([this] { return menuOpen(); }, 60s * slow_)) << "the player's menu";
    }
    // The last item of the open menu: Exit in the player's menu and in the editor's File menu.
    void chooseLastItem() {
        display_.Key(QStringLiteral("Up"));
        display_.Key(QStringLiteral("Return"));
    }
    void exitFromPlayersMenu() {
        ASSERT_NO_FATAL_FAILURE(openPlayersMenu());
        chooseLastItem();
    }
    void closeButton() { display_.Click(player_.topLeft() + PlayerCloseButton.center()); }
    void altF4() {
        ASSERT_TRUE(display_.GiveKeysTo([this] { return player(); }, 60s * slow_))
            << "the player never had the keys";
        display_.Key(QStringLiteral("alt+F4"));
    }
    void endSignalWithMenuOpen() {
        ASSERT_NO_FATAL_FAILURE(openPlayersMenu());
        ::kill(pid_t(program_.processId()), SIGTERM);
    }

    // Ctrl+E on the player opens the editor; with `typed`, words typed into its free text make
    // work that its close asks about.
    void openEditor(bool typed) {
        display_.Focus(player());
        display_.Key(QStringLiteral("ctrl+e"));
        ASSERT_TRUE(WaitUntil([this] { return !editor().isEmpty(); }, 60s * slow_)) << "the editor";
        if (!typed) return;
        const QRect place = display_.SettledGeometry(editor());
        // The free-text box fills the right of the editor.
        display_.Click(QPoint(place.left() + place.width() * 3 / 4, place.center().y()));
        display_.Xdotool({QStringLiteral("type"), QStringLiteral("la la")});
    }
    // Yes to the question about the editor's work.
    void answerYes() {
        QString box;
        ASSERT_TRUE(WaitUntil([&] { return !(box = question()).isEmpty(); }, 60s * slow_))
            << "a question";
        display_.Focus(box);
        // No is the question's default button: Yes is its key.
        display_.Key(QStringLiteral("y"));
    }
    // File > Exit of the editor: Alt+F, then its last item; the question answered Yes when asked.
    void exitEditor(bool asks) {
        display_.Focus(editor());
        display_.Key(QStringLiteral("alt+f"));
        ASSERT_TRUE(WaitUntil([this] { return menuOpen(); }, 60s * slow_)) << "the File menu";
        chooseLastItem();
        if (asks) {
            ASSERT_NO_FATAL_FAILURE(answerYes());
        }
        ASSERT_TRUE(WaitUntil([this] { return editor().isEmpty(); }, 60s * slow_))
            << "the editor went";
    }

protected:
    // The program ends with status 0 and the saved list written.
    void expectCleanEnd() {
        ASSERT_TRUE(WaitUntil([this] { return ended(); }, 60s * slow_))
            << "the program did not end";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        QFile saved(SavedPlaylistPath());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "no saved list";
        EXPECT_EQ(saved.readAll().count("#EXTINF:"), 1);
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir temporary_, songs_;
    QString song_;
    QProcess program_;
    QRect player_;
    int slow_ = 1;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
};

// Exit (the last item, reached by Up and Return) deleted the menu under its own key: the
// program aborted in the allocator as the key returned.
TEST_F(ProgramEndsTest, ExitInThePlayersMenuEndsWithStatusZeroAndTheListSaved) {
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), {song_}, 1));
    ASSERT_NO_FATAL_FAILURE(exitFromPlayersMenu());
    expectCleanEnd();
}

// One way to end, with what the editor does on the way.
struct Way {
    const char* name;
    void (*run)(ProgramEndsTest&);
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

// The program built without sanitizers under valgrind's memcheck, with nothing of its own left
// out of the report: every worker it starts is watched too.
class UnderValgrindTest : public ProgramEndsTest {
protected:
    void SetUp() override {
        plain_ = qEnvironmentVariable("CANTEREL_PLAIN_PROGRAM");
        if (plain_.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "CANTEREL_PLAIN_PROGRAM names no program";
            GTEST_SKIP() << "CANTEREL_PLAIN_PROGRAM names no program built without sanitizers";
        }
        ProgramEndsTest::SetUp();
    }

    void startUnderValgrind() {
        log_ = temporary_.filePath(QStringLiteral("memcheck.log"));
        run_.start();
        ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("valgrind"),
                                      test::MemcheckArguments(log_) << plain_ << song_, 6));
    }

    void expectNoMemoryError(const char* name) {
        std::printf("%s: %lld s under valgrind\n", name, run_.elapsed() / 1000);
        test::ExpectNoMemoryError(log_);
    }

    QString plain_;
    QString log_;
    QElapsedTimer run_;
};

class ProgramEndsUnderValgrindTest : public UnderValgrindTest,
                                     public ::testing::WithParamInterface<Way> {};

TEST_P(ProgramEndsUnderValgrindTest, NoEndTouchesFreedMemory) {
    ASSERT_NO_FATAL_FAILURE(startUnderValgrind());
    ASSERT_NO_FATAL_FAILURE(GetParam().run(*this));
    expectCleanEnd();
    expectNoMemoryError(GetParam().name);
}

using MidiSongUnderValgrindTest = UnderValgrindTest;

// A MIDI song with its lyrics: the synthesizer's heap is made ahead on a worker of its own, and
// the karaoke window's surfaces are made ahead too. The heap's worker touched the allocator's
// bytes between the pieces it was handed at every start.
TEST_F(MidiSongUnderValgrindTest, TheWorkersOfTheStartTouchOnlyTheProgramsMemory) {
    const QString kar = test::testData(QStringLiteral("kar/twinkle.kar"));
    CANTEREL_REQUIRE_TESTDATA(kar);
    song_ = songs_.filePath(QStringLiteral("song.kar"));
    ASSERT_TRUE(QFile::copy(kar, song_));
    ASSERT_NO_FATAL_FAILURE(startUnderValgrind());
    // The karaoke window may stand over the player: an end signal ends it as its close button.
    ::kill(pid_t(program_.processId()), SIGTERM);
    ASSERT_TRUE(WaitUntil([this] { return ended(); }, 60s * slow_)) << "the program did not end";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    expectNoMemoryError("a MIDI song's start and an end signal");
}

const Way Ways[] = {
    {"ThePlayersMenuExitAskingAboutTheEditorsWork",
     [](ProgramEndsTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.openEditor(true));
         ASSERT_NO_FATAL_FAILURE(test.exitFromPlayersMenu());
         test.answerYes();
     }},
    {"TheCloseButtonAfterTheEditorsFileExit",
     [](ProgramEndsTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.openEditor(false));
         ASSERT_NO_FATAL_FAILURE(test.exitEditor(false));
         test.closeButton();
     }},
    {"AltF4AfterTheEditorsFileExitAndItsQuestion",
     [](ProgramEndsTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.openEditor(true));
         ASSERT_NO_FATAL_FAILURE(test.exitEditor(true));
         ASSERT_NO_FATAL_FAILURE(test.altF4());
     }},
    {"AnEndSignalWhileThePlayersMenuIsOpen",
     [](ProgramEndsTest& test) { test.endSignalWithMenuOpen(); }},
};

INSTANTIATE_TEST_SUITE_P(EveryEnd, ProgramEndsUnderValgrindTest, ::testing::ValuesIn(Ways),
                         [](const ::testing::TestParamInfo<Way>& way) {
                             return std::string(way.param.name);
                         });

} // namespace
} // namespace canterel
