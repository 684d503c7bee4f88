// The real program ended while it adds a few thousand files to the playlist (named on the command
// line, chosen with Add, dropped on the list), under a window manager (openbox, on an X server of
// the test's own), driven with real clicks and keys: Exit in the player's menu, Exit in the tray's,
// the close button and Alt+F4. The add lets the window's events run, and the end came inside it
// and deleted the playlist under it (status 139); now each ends with status 0 and every row the
// list holds saved, those whose songs were still to be looked up without a length. The moment is
// held by the add's test hold (CANTEREL_HOLD_ADD), at which the window's events run on.
#include "ManagedDisplay.h"
#include "Memcheck.h"
#include "ProcessorTime.h"
#include "ProgramEnvironment.h"
#include "TrayHost.h"
#include "XdndDrop.h"
#include "playlist/UserList.h"
#include "support/AddHold.h"
#include "support/TestData.h"
#include "ui/WindowShapes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// Enough files that an add takes a while, few enough for a test of seconds.
constexpr int AddedFiles = 2000;
const QRect CloseButtonOfThePlayer(333, 6, 11, 10); // in the player's pixels

class EndDuringAddTest : public test::ManagedDisplayTest {
public:
    enum class Add { CommandLine, AddDialog, Drop };
    enum class End { PlayersMenu, TraysMenu, CloseButton, AltF4 };

protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        const QString media = test::testData(QStringLiteral("mp3/empty_10sec.mp3"));
        CANTEREL_REQUIRE_TESTDATA(media);
        // One small song under many names: an add reads each.
        const QString seed = songs_.filePath(QStringLiteral("seed.mp3"));
        ASSERT_TRUE(QFile::copy(media, seed));
        ASSERT_TRUE(QDir(songs_.path()).mkdir(QStringLiteral("many")));
        for (int i = 0; i < AddedFiles; ++i) {
            files_ << songs_.filePath(QStringLiteral("many/s%1.mp3").arg(i, 4, 10, QChar(u'0')));
            ASSERT_EQ(::link(QFile::encodeName(seed).constData(),
                             QFile::encodeName(files_.back()).constData()),
                      0);
        }
        tray_ = std::make_unique<test::TrayHost>(
            display_.Environment().value(QStringLiteral("DISPLAY")));
        ASSERT_TRUE(tray_->Held()) << "no notification area";
    }
    void TearDown() override {
        if (!ended()) {
            program_.kill();
            program_.waitForFinished();
        }
        tray_.reset();
        ManagedDisplayTest::TearDown();
    }

    QString windowNamed(const QString& name, QSize size) const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Name(id) == name && (!size.isValid() || at.size() == size)) return id;
        return {};
    }
    QString player() const {
        return windowNamed(QStringLiteral("Canterel"),
                           LoadRegionFromResource(109).boundingRect().size());
    }
    // The tray's icon, a small window of the program's that asks the tray to take it in; the
    // tray here leaves it where it is and shows it, as the program asked.
    QString trayIcon() const {
        const QStringList ids = display_
                                    .Xdotool({QStringLiteral("search"), QStringLiteral("--class"),
                                              QStringLiteral("canterel")})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& id : ids) {
            const std::optional<QRect> at = display_.Geometry(id);
            if (!at || at->width() > 64 || at->height() > 64) continue;
            display_.Xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), id});
            return id;
        }
        return {};
    }
    QString dialog() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id)) return id;
        return {};
    }
    bool menuOpen() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                    .contains(QStringLiteral("Override Redirect State: yes")) &&
                at.width() > 64)
                return true;
        return false;
    }
    bool ended() const { return program_.state() == QProcess::NotRunning; }

    void start(const QString& program, const QStringList& arguments) {
        QFile::remove(SavedPlaylistPath());
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        // With no songs folder yet, the Add dialog opens in the folder the program started in.
        program_.setWorkingDirectory(songs_.filePath(QStringLiteral("many")));
        program_.start(program, arguments);
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty(); }, 60s * slow_))
            << "the player did not show";
        player_ = display_.SettledGeometry(player());
    }

    void openPlayersMenu() {
        const QPoint at = player_.topLeft() + QPoint(100, 60);
        display_.Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(WaitUntil([this] { return menuOpen(); }, 30s * slow_)) << "the player's menu";
    }

    // The playlist window (shown at a first start), its caption the program's name; its place.
    QRect showPlaylist() {
        const QSize playerSize = LoadRegionFromResource(109).boundingRect().size();
        const auto shown = [&] {
            for (const auto& [id, at] : display_.Windows(program_.processId()))
                if (display_.Name(id) == QLatin1String("Canterel") && at.size() != playerSize &&
                    at.width() > 64)
                    return id;
            return QString();
        };
        QString id;
        // User list, the fifth item of the player's menu, when it is hidden.
        test::RepeatUntil(
            [this, &shown] {
                if (!shown().isEmpty()) return;
                openPlayersMenu();
                for (int item = 0; item < 5; ++item)
                    display_.Key(QStringLiteral("Down"));
                display_.Key(QStringLiteral("Return"));
            },
            [&] { return !(id = shown()).isEmpty(); }, 60s * slow_);
        EXPECT_FALSE(id.isEmpty()) << "the playlist did not show";
        playlistId_ = id;
        return id.isEmpty() ? QRect() : display_.SettledGeometry(id);
    }

    // The turn of the add held, and the rows the list holds then.
    struct Moment {
        qint64 turn;
        int rows;
    };

    // Begins adding the files `how`; the moment the hold is set at.
    Moment beginAdd(Add how) {
        switch (how) {
        case Add::CommandLine: // the first opens and stands alone, then the others are added
            return {(AddedFiles - 1) + (AddedFiles - 1) / 2, AddedFiles};
        case Add::AddDialog:
            return {AddedFiles + AddedFiles / 2, AddedFiles};
        case Add::Drop:
            return {AddedFiles / 2, AddedFiles / 2 + 1};
        }
        return {};
    }

    void add(Add how) {
        if (how == Add::CommandLine) return;
        const QRect list = showPlaylist();
        ASSERT_TRUE(list.isValid());
        if (how == Add::Drop) {
            drop_ = std::make_unique<test::XdndDrop>(
                display_.Environment().value(QStringLiteral("DISPLAY")), playlistId_,
                list.topLeft() + QPoint(list.width() / 2, list.height() / 3), files_);
            return;
        }
        // Strip button 1, Add, along the window's bottom.
        const QRect button = UserList::StripButtonRect(1);
        display_.Click(list.topLeft() +
                       QPoint(button.center().x(), list.height() - 54 + button.center().y()));
        QString box;
        ASSERT_TRUE(WaitUntil([&] { return !(box = dialog()).isEmpty(); }, 60s * slow_))
            << "no Add dialog";
        // The dialog began listing the folder's files on a thread of its own before it showed,
        // and shows them as they come: all are there once the program rests. (A folder typed into
        // it was listed only once the server had passed the typed keys on, which a busy machine
        // did after the program had rested: every file was chosen from an empty list.) The rest
        // asked is the window's thread's and the listing's: the sound's threads wake many times a
        // second and never rest on a busy machine.
        const qint64 pid = program_.processId();
        ASSERT_TRUE(WaitUntil(
            [pid] { return test::Rests(pid, 500ms, {QStringLiteral("QFileInfoGather")}); },
            120s * slow_))
            << "the dialog never rested";
        // From the file name, where the dialog opens, to its list; every file in it.
        display_.Focus(box);
        display_.Key(QStringLiteral("shift+Tab"));
        display_.Key(QStringLiteral("ctrl+a"));
        display_.Key(QStringLiteral("Return"));
    }

    void end(End how) {
        switch (how) {
        case End::PlayersMenu: {
            ASSERT_NO_FATAL_FAILURE(openPlayersMenu());
            display_.Key(QStringLiteral("Up"));
            display_.Key(QStringLiteral("Return"));
            break;
        }
        case End::TraysMenu: {
            const QString icon = trayIcon();
            ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
            display_.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon,
                              QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                              QStringLiteral("3")});
            ASSERT_TRUE(WaitUntil([this] { return menuOpen(); }, 30s * slow_)) << "the tray's menu";
            display_.Key(QStringLiteral("Up"));
            display_.Key(QStringLiteral("Return"));
            break;
        }
        case End::CloseButton:
            display_.Click(player_.topLeft() + CloseButtonOfThePlayer.center());
            break;
        case End::AltF4:
            ASSERT_TRUE(display_.GiveKeysTo([this] { return player(); }, 60s * slow_))
                << "the player never had the keys";
            display_.Key(QStringLiteral("alt+F4"));
            break;
        }
    }

    // The paths of the saved list, in its order.
    static QStringList savedPaths() {
        QFile saved(SavedPlaylistPath());
        if (!saved.open(QIODevice::ReadOnly)) return {};
        QStringList paths;
        for (const QByteArray& line : saved.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                paths << QString::fromUtf8(line.trimmed());
        return paths;
    }

    // Adds `how`, ends `way` at the hold, and checks the end.
    void endDuringAdd(const QString& program, Add how, End way, QStringList options = {}) {
        const Moment moment = beginAdd(how);
        test::AddHold hold(temporary_.filePath(QStringLiteral("hold")), moment.turn);
        ASSERT_NO_FATAL_FAILURE(
            start(program, options + (how == Add::CommandLine ? files_ : QStringList())));
        ASSERT_NO_FATAL_FAILURE(add(how));
        ASSERT_TRUE(WaitUntil([&] { return hold.Holding() || ended(); }, 300s * slow_))
            << "the add never reached its turn " << moment.turn;
        ASSERT_FALSE(ended());
        QElapsedTimer since;
        since.start();
        ASSERT_NO_FATAL_FAILURE(end(way));
        // The end that ran inside the add took the windows away and left it held; let go, it
        // went on with them.
        WaitUntil([&] { return ended() || player().isEmpty(); }, 60s * slow_);
        hold.LetGo();
        ASSERT_TRUE(WaitUntil([this] { return ended(); }, 60s * slow_))
            << "the program did not end";
        std::printf("ended %lld ms after the end was asked\n", since.elapsed());
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        QStringList saved = savedPaths();
        QStringList expected = files_.mid(0, moment.rows);
        if (how == Add::AddDialog) { // in the dialog's order
            saved.sort();
            expected.sort();
        }
        EXPECT_EQ(saved.size(), expected.size());
        EXPECT_TRUE(saved == expected) << saved.mid(0, 3).join(u' ').toStdString();
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir temporary_, songs_;
    QStringList files_;
    std::unique_ptr<test::TrayHost> tray_;
    std::unique_ptr<test::XdndDrop> drop_;
    QProcess program_;
    QRect player_;
    QString playlistId_;
    int slow_ = 1;
};

class EveryEndDuringEveryAdd : public EndDuringAddTest,
                               public ::testing::WithParamInterface<
                                   std::tuple<EndDuringAddTest::Add, EndDuringAddTest::End>> {};

TEST_P(EveryEndDuringEveryAdd, EndsWithStatusZeroAndEveryRowSaved) {
    const auto [how, way] = GetParam();
    endDuringAdd(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), how, way);
}

std::string CaseName(const ::testing::TestParamInfo<EveryEndDuringEveryAdd::ParamType>& info) {
    const auto [how, way] = info.param;
    const char* adds[] = {"CommandLine", "AddDialog", "Drop"};
    const char* ends[] = {"PlayersMenuExit", "TraysMenuExit", "CloseButton", "AltF4"};
    return std::string(ends[int(way)]) + "During" + adds[int(how)];
}

INSTANTIATE_TEST_SUITE_P(EndDuringAdd, EveryEndDuringEveryAdd,
                         ::testing::Combine(::testing::Values(EndDuringAddTest::Add::CommandLine,
                                                              EndDuringAddTest::Add::AddDialog,
                                                              EndDuringAddTest::Add::Drop),
                                            ::testing::Values(EndDuringAddTest::End::PlayersMenu,
                                                              EndDuringAddTest::End::TraysMenu,
                                                              EndDuringAddTest::End::CloseButton,
                                                              EndDuringAddTest::End::AltF4)),
                         CaseName);

// Under valgrind's memcheck (the program built without sanitizers, named by
// CANTEREL_PLAIN_PROGRAM): Exit in the player's menu during the command line's add touches no
// memory freed or out of its blocks.
class EndDuringAddUnderValgrindTest : public EndDuringAddTest {};

TEST_F(EndDuringAddUnderValgrindTest, ExitDuringTheCommandLinesAddTouchesNoFreedMemory) {
    const QString plain = qEnvironmentVariable("CANTEREL_PLAIN_PROGRAM");
    if (plain.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "CANTEREL_PLAIN_PROGRAM names no program";
        GTEST_SKIP() << "CANTEREL_PLAIN_PROGRAM names no program built without sanitizers";
    }
    slow_ = 10;
    const QString log = temporary_.filePath(QStringLiteral("memcheck.log"));
    endDuringAdd(QStringLiteral("valgrind"), Add::CommandLine, End::PlayersMenu,
                 test::MemcheckArguments(log) << plain);
    test::ExpectNoMemoryError(log);
}

} // namespace
} // namespace canterel
