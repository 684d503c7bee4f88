// The real program, on an X server of the test's own, reading a list as long as the limits allow
// (24 MB) whose songs are not there any more (their drive is not mounted), chosen with Load
// Playlist: the window answers throughout the reading; the close button or Alt+F4 at any moment
// of it ends the program with status 0, the saved list either as it was or the whole new list;
// and a song that ends meanwhile is followed by the list loaded, not by the rows there before.
// A Load Playlist that replaces nothing during the start's read of the saved list leaves that
// read to come in and be saved, and so does an Add then, with the rest of the command line's songs.
// The moments are held by the program's test holds: the reading at an entry, an add at a row, and
// the window's thread once a list is in.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "WindowAnswer.h"
#include "engine/SilentWav.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/UserList.h"
#include "support/AddHold.h"
#include "support/ListReadHold.h"
#include "ui/WindowShapes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// The most rows a list holds within the line limit: "#EXTM3U" and two lines a row.
constexpr int Rows = int((MostPlaylistLines - 1) / 2);

class BigListReadTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        nextListIn();
        ASSERT_TRUE(test::WriteSilentWav(songs_.filePath(QStringLiteral("playing.wav")), 120));
        // Paths as long as a real collection's make the list 24 MB.
        const QByteArray drive = QFile::encodeName(songs_.filePath(QStringLiteral("unplugged")));
        QByteArray list = "#EXTM3U\r\n";
        list.reserve(24 << 20);
        const QByteArray folder = drive + "/" + QByteArray(60 - drive.size() % 40, 'k');
        for (int row = 0; row < Rows; ++row)
            list += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" + folder + "/row" +
                    QByteArray::number(row) + "-a-song.mp3\r\n";
        big_ = songs_.filePath(QStringLiteral("evening.m3u"));
        QFile file(big_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
    }
    void TearDown() override {
        stop();
        ManagedDisplayTest::TearDown();
    }

    void stop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished();
    }

    // The saved list of three songs that are there.
    QByteArray saveThreeSongs() {
        QByteArray list = "#EXTM3U\r\n";
        for (const char* name : {"first", "second", "third"}) {
            const QString path =
                songs_.filePath(QString::fromLatin1(name) + QStringLiteral(".wav"));
            EXPECT_TRUE(test::WriteSilentWav(path, 30));
            list += "#EXTINF:30," + QByteArray(name) + "\r\n" + QFile::encodeName(path) + "\r\n";
        }
        EXPECT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
        QFile saved(SavedPlaylistPath());
        EXPECT_TRUE(saved.open(QIODevice::WriteOnly) && saved.write(list) == list.size());
        return list;
    }
    static QByteArray savedList() {
        QFile saved(SavedPlaylistPath());
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }

    // Starts the program in `folder` (the test's own when empty) playing the first of `songs`, and
    // waits for its player and playlist.
    void start(const QStringList& songs, const QString& folder = QString()) {
        program_.setWorkingDirectory(folder);
        ASSERT_TRUE(
            display_.StartProgram(program_, songs, temporary_.path(), QProcess::SeparateChannels));
        ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty() && !playlist().isEmpty(); }, 60s))
            << "no player and playlist";
    }
    // As start, then waits until the start's read of the saved list is in.
    void startWithTheSavedListIn(const QStringList& songs) {
        ASSERT_NO_FATAL_FAILURE(start(songs));
        ASSERT_NO_FATAL_FAILURE(listIn("the saved list"));
    }
    // Waits until the next list read comes in (`which`), then lets the program go on.
    void listIn(const char* which) {
        ASSERT_TRUE(WaitUntil([this] { return listIn_->Holding(); }, 300s))
            << which << " never came in";
        nextListIn();
    }
    // A hold of its own for the next list to come in: one that came before and was not waited
    // for is let go, and cannot be taken for it.
    void nextListIn() {
        listIn_.reset();
        listIn_.emplace(songs_.filePath(QStringLiteral("in")));
    }

    QString player() const {
        const QSize size = LoadRegionFromResource(109).boundingRect().size();
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.Name(id) == QLatin1String("Canterel") && place.size() == size) return id;
        return {};
    }
    // Where the player is. On a busy machine the X tools may miss it: it is looked for again, as
    // a click beside it would do nothing.
    QRect playerPlace() const {
        std::optional<QRect> at;
        WaitUntil([&] { return (at = display_.Geometry(player())).has_value(); }, 60s);
        return at.value_or(QRect());
    }
    // The playlist, docked under the player.
    QString playlist() const {
        const std::optional<QRect> above = display_.Geometry(player());
        if (!above) return {};
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (place.x() == above->x() && place.y() > above->y() && !display_.IsDialog(id))
                return id;
        return {};
    }
    QString dialogNamed(const QString& name) const {
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.Name(id) == name) return id;
        return {};
    }
    int windowCount() const { return int(display_.Windows(program_.processId()).size()); }
    bool dialogShown() const {
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id)) return true;
        return false;
    }

    // Load Playlist of `list` as a user does: the strip's List button, its menu's "Load playlist",
    // the list's path typed into the dialog and Enter. A press the busy program has not yet
    // taken is repeated. So is the name, typed over, and Enter, once the program has taken them and
    // the dialog is still there (on a busy machine it once kept a name it had not taken whole); no
    // key is sent after the dialog has gone.
    void loadPlaylist(const QString& list) {
        const QRect strip = display_.Geometry(playlist()).value_or(QRect());
        ASSERT_FALSE(strip.isEmpty());
        const int windows = windowCount();
        QString dialog;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (windowCount() <= windows) {
                    display_.Click(QPoint(strip.x() + 202, strip.bottom() + 1 - 54 + 32));
                    WaitUntil([&] { return windowCount() > windows; }, 5s);
                    return false;
                }
                display_.Xdotool({QStringLiteral("key"), QStringLiteral("Down"),
                                  QStringLiteral("Down"), QStringLiteral("Return")});
                WaitUntil(
                    [&] {
                        return !(dialog = dialogNamed(QStringLiteral("CTR: Load playlist")))
                                    .isEmpty();
                    },
                    10s);
                return !dialog.isEmpty();
            },
            120s))
            << "no Load Playlist dialog";
        ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("CTR: Load playlist"), list));
    }
    // Add of `song` as a user does: the strip's Add button, the song's path typed into the dialog
    // and Enter, as for Load Playlist.
    void addSong(const QString& song) {
        const QRect strip = display_.Geometry(playlist()).value_or(QRect());
        ASSERT_FALSE(strip.isEmpty());
        const QPoint add = UserList::StripButtonRect(1).center();
        const QString title = QStringLiteral("CTR: Add files");
        ASSERT_TRUE(WaitUntil(
            [&] {
                display_.Click(QPoint(strip.x() + add.x(), strip.bottom() + 1 - 54 + add.y()));
                return WaitUntil([&] { return !dialogNamed(title).isEmpty(); }, 10s);
            },
            120s))
            << "no Add dialog";
        ASSERT_NO_FATAL_FAILURE(typeInto(title, song));
    }
    // Types `path` into the dialog named `title` and Enter, until the dialog has taken it.
    void typeInto(const QString& title, const QString& path) {
        // The dialog, or its box that says a file is not there, which has its name.
        QString dialog;
        const auto open = [&] { return !(dialog = dialogNamed(title)).isEmpty(); };
        const QDeadlineTimer deadline(60s);
        int enters = 0;
        while (open() && !deadline.hasExpired()) {
            display_.Focus(dialog);
            display_.Key(QStringLiteral("ctrl+a"));
            display_.Xdotool({QStringLiteral("type"), path});
            display_.Key(QStringLiteral("Return"));
            ++enters;
            ASSERT_TRUE(taken()) << "the program did not answer";
        }
        ASSERT_FALSE(open()) << "the dialog did not take " << path.toStdString();
        std::printf("the dialog took %s at Enter %d\n", qPrintable(path), enters);
    }
    // Whether the program has taken the input sent before: the player has answered two pings of
    // the window manager after it. The toolkit answers a ping as it reads it, and passes on the
    // input read with it after; by the second ping's answer, it has done so, and the server has
    // done what the program asked meanwhile.
    // On a busy machine the X tools may miss the player: it is looked for again.
    bool taken() const {
        QString id;
        if (!WaitUntil([&] { return !(id = player()).isEmpty(); }, 60s)) return false;
        int pings = 0;
        const test::PingAnswers answers =
            test::PingUntil(display_.Environment().value(QStringLiteral("DISPLAY")), id,
                            program_.processId(), [&] { return pings++ == 2; });
        return answers.answered == 2;
    }

    enum class Close { Button, AltF4 };
    void close(Close way) {
        if (way == Close::Button) {
            display_.Click(playerPlace().topLeft() + QPoint(338, 11));
        } else {
            display_.GiveKeysTo([this] { return player(); }, 60s);
            display_.Key(QStringLiteral("alt+F4"));
        }
    }

    // Waits for the end: the exit code, -1 for a crash.
    std::optional<int> ended() {
        if (!WaitUntil([this] { return program_.state() == QProcess::NotRunning; }, 120s))
            return std::nullopt;
        said_ = QString::fromLocal8Bit(program_.readAllStandardError());
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    QString big_;
    std::optional<test::ListInHold> listIn_;
    QProcess program_;
    QString said_;
};

// The close button and Alt+F4 (the window manager's close) at moments of the reading: 1 s after
// the dialog's Enter, and at its fourth entry and among its songs (held there: every read holds at
// the entry, and the saved list the start reads has three). The program ends with status 0, the
// saved list as it was or the whole new list, never a part of it.
TEST_F(BigListReadTest, ACloseDuringTheReadEndsTheProgramWithTheSavedListWhole) {
    const struct {
        const char* moment;
        std::optional<qint64> heldAt;
    } moments[] = {{"1 s after Enter", {}}, {"at its fourth entry", 3}, {"among its songs", 2000}};
    for (const Close way : {Close::Button, Close::AltF4}) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(way == Close::Button ? "the close button " : "Alt+F4 ") +
                         moment.moment);
            const QByteArray before = saveThreeSongs();
            std::optional<test::ListReadHold> hold;
            if (moment.heldAt)
                hold.emplace(songs_.filePath(QStringLiteral("hold")), *moment.heldAt);
            ASSERT_NO_FATAL_FAILURE(
                startWithTheSavedListIn({songs_.filePath(QStringLiteral("playing.wav"))}));
            ASSERT_NO_FATAL_FAILURE(loadPlaylist(big_));
            if (hold)
                EXPECT_TRUE(WaitUntil([&] { return hold->Holding(); }, 300s)) << "never held";
            else
                QThread::msleep(1000);
            close(way);
            EXPECT_EQ(ended(), 0) << said_.toStdString();
            const QByteArray after = savedList();
            if (after != before) {
                EXPECT_EQ(after.count("#EXTINF:"), Rows) << "a part of the list was saved";
            }
            if (hold) {
                EXPECT_EQ(after, before) << "the list held was saved";
            }
            stop();
        }
    }
}

// The player answers the window manager throughout the reading of the 24 MB list, until it is in:
// its thread never works more than a second while a ping waits. The end then saves the list.
TEST_F(BigListReadTest, ThePlayerAnswersThroughoutTheRead) {
    saveThreeSongs();
    ASSERT_NO_FATAL_FAILURE(
        startWithTheSavedListIn({songs_.filePath(QStringLiteral("playing.wav"))}));
    ASSERT_NO_FATAL_FAILURE(loadPlaylist(big_));
    const test::PingAnswers answers =
        test::PingUntil(display_.Environment().value(QStringLiteral("DISPLAY")), player(),
                        program_.processId(), [&] { return listIn_->Holding(); });
    std::printf("%d pings over the read, the longest answer %lld ms, the player's thread working "
                "%lld ms of it\n",
                answers.sent, answers.longestMs, answers.longestWorkMs);
    EXPECT_EQ(answers.answered, answers.sent);
    EXPECT_LT(answers.longestWorkMs, 1000) << "the reading held the window";
    ASSERT_TRUE(listIn_->Holding()) << "the list never came in";
    ::kill(pid_t(program_.processId()), SIGTERM);
    EXPECT_EQ(ended(), 0) << said_.toStdString();
    EXPECT_EQ(savedList().count("#EXTINF:"), Rows) << "the list was not read whole";
}

// A song ends while the list is read (the reading held halfway, the song sought to its end with
// a click near the right end of the player's position bar): the next song is looked for in the
// list loaded, whose last row is there and plays; no box names rows passed over.
TEST_F(BigListReadTest, ASongThatEndsDuringTheReadIsFollowedByTheListLoaded) {
    saveThreeSongs();
    const QString last = songs_.filePath(QStringLiteral("last.wav"));
    ASSERT_TRUE(test::WriteSilentWav(last, 60));
    QByteArray text;
    {
        QFile read(big_);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        text = read.readAll();
    }
    // The list's last row is the song that is there: the list stays within the limits.
    text.truncate(text.lastIndexOf("#EXTINF:"));
    text += "#EXTINF:60,last\r\n" + QFile::encodeName(last) + "\r\n";
    {
        QFile write(big_);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly) && write.write(text) == text.size());
    }
    test::ListReadHold hold(songs_.filePath(QStringLiteral("hold")), Rows / 2);
    ASSERT_NO_FATAL_FAILURE(
        startWithTheSavedListIn({songs_.filePath(QStringLiteral("playing.wav"))}));
    ASSERT_NO_FATAL_FAILURE(loadPlaylist(big_));
    const bool held = WaitUntil([&] { return hold.Holding(); }, 300s);
    EXPECT_TRUE(held) << "the reading was not held";
    // Two seconds before the song's end; a press the program did not take yet is taken later.
    display_.Click(playerPlace().topLeft() + QPoint(7 + 200, 98 + 4));
    // The song ends, and the player's ticks come, while the list is still read.
    QThread::msleep(6000);
    hold.LetGo();
    const auto plays = [&] {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(program_.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(fds + u'/' + fd) == last) return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return plays() || dialogShown(); }, 300s));
    EXPECT_TRUE(plays()) << "the list's last row does not play";
    EXPECT_FALSE(dialogShown()) << "a box named rows passed over";
    ::kill(pid_t(program_.processId()), SIGTERM);
    EXPECT_EQ(ended(), 0) << said_.toStdString();
}

// The start's read of the saved list (three songs) held at its second song, the program started
// with three songs: a Load Playlist of a file of no bytes meanwhile replaces nothing. Once the read
// is let go and the saved list is in (the other songs added with it), SIGTERM: the end saves what
// the same start saves without the Load, the saved list's rows and the other two songs of the
// command line.
TEST_F(BigListReadTest, AnEmptyListLoadedDuringTheStartsReadLeavesTheSavedListToBeSaved) {
    const QString empty = songs_.filePath(QStringLiteral("empty.m3u"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList songs;
    for (const char* name : {"a", "b", "c"}) {
        songs << songs_.filePath(QString::fromLatin1(name) + QStringLiteral(".wav"));
        ASSERT_TRUE(test::WriteSilentWav(songs.back(), 60));
    }
    QByteArray saved[2]; // without the Load, with it
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "with the Load" : "without it");
        saveThreeSongs();
        test::ListReadHold hold(songs_.filePath(QStringLiteral("hold")), 1);
        ASSERT_NO_FATAL_FAILURE(start(songs));
        ASSERT_TRUE(WaitUntil([&] { return hold.Holding(); }, 300s)) << "never held";
        if (load) {
            ASSERT_NO_FATAL_FAILURE(loadPlaylist(empty));
            ASSERT_NO_FATAL_FAILURE(listIn("the list chosen")); // found empty
        }
        hold.LetGo();
        ASSERT_NO_FATAL_FAILURE(listIn("the saved list")); // the other songs added with it
        ::kill(pid_t(program_.processId()), SIGTERM);
        EXPECT_EQ(ended(), 0) << said_.toStdString();
        saved[load] = savedList();
        stop();
    }
    EXPECT_EQ(saved[0].count("#EXTINF:"), 5) << saved[0].constData();
    for (const char* row : {"b.wav", "c.wav", "first.wav", "second.wav", "third.wav"})
        EXPECT_TRUE(saved[0].contains(row)) << row << " not in " << saved[0].constData();
    EXPECT_EQ(saved[1].toStdString(), saved[0].toStdString());
}

// Started in a folder that holds songs/ with `canterel songs/a.wav songs/b.wav`, the start's read
// of the saved list (three songs) held at its second song: an Add meanwhile of a song in another
// folder leaves that folder current (the add's hold at its first row tells it has). Once the read
// is let go and the saved list is in, b.wav follows the saved list's rows and the song added, and
// the end (SIGTERM) saves it by its path in songs/.
TEST_F(BigListReadTest, ARelativeSongOfTheCommandLineFollowsTheSavedListAfterAnAddDuringTheRead) {
    QTemporaryDir started, elsewhere;
    ASSERT_TRUE(QDir(started.path()).mkdir(QStringLiteral("songs")));
    for (const char* name : {"songs/a.wav", "songs/b.wav"})
        ASSERT_TRUE(test::WriteSilentWav(started.filePath(QString::fromLatin1(name)), 60));
    const QString added = elsewhere.filePath(QStringLiteral("other.wav"));
    ASSERT_TRUE(test::WriteSilentWav(added, 60));
    saveThreeSongs();
    test::ListReadHold read(songs_.filePath(QStringLiteral("hold")), 1);
    test::AddHold add(songs_.filePath(QStringLiteral("add")), 0);
    ASSERT_NO_FATAL_FAILURE(start({"songs/a.wav", "songs/b.wav"}, started.path()));
    ASSERT_TRUE(WaitUntil([&] { return read.Holding(); }, 300s)) << "never held";
    ASSERT_NO_FATAL_FAILURE(addSong(added));
    ASSERT_TRUE(WaitUntil([&] { return add.Holding(); }, 300s)) << "the add never came";
    add.LetGo();
    read.LetGo();
    ASSERT_NO_FATAL_FAILURE(listIn("the saved list")); // the other song added with it
    ::kill(pid_t(program_.processId()), SIGTERM);
    EXPECT_EQ(ended(), 0) << said_.toStdString();
    QStringList paths;
    for (const QByteArray& line : savedList().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) paths << QFile::decodeName(line.trimmed());
    const QStringList expected{songs_.filePath(QStringLiteral("first.wav")),
                               songs_.filePath(QStringLiteral("second.wav")),
                               songs_.filePath(QStringLiteral("third.wav")), added,
                               started.filePath(QStringLiteral("songs/b.wav"))};
    EXPECT_EQ(paths.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
} // namespace canterel
