// The real program ended by a signal (a log-out, a shutdown, kill) at any moment of its start,
// on an X server of the test's own: in a box of the start, before its windows, while it reads a
// long saved playlist. It ends as its close button does, with status 0, and nothing asks.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "core/SystemHelpers.h"
#include "engine/SilentWav.h"
#include "platform/registry/RegistryStore.h"
#include "playlist/UserList.h"
#include "support/ListReadHold.h"
#include "support/PrivateSoundCards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// Whether one of the process's signal masks ("SigBlk", "SigCgt", "SigIgn") holds the signal.
bool SignalIn(qint64 pid, int signal, std::initializer_list<const char*> masks) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const quint64 bit = quint64(1) << (signal - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        for (const char* mask : masks) {
            const QByteArray label = QByteArray(mask) + ':';
            if (line.startsWith(label) &&
                (line.mid(label.size()).trimmed().toULongLong(nullptr, 16) & bit))
                return true;
        }
    }
    return false;
}

// Whether the process takes (or holds back for itself) the signal: it can no longer end by it.
bool TakesSignal(qint64 pid, int signal) {
    return SignalIn(pid, signal, {"SigBlk", "SigCgt"});
}

// Every socket the process holds stops reading: a write from its peers then meets a reader that
// has gone, as at the server's end, while their reads see nothing. False when no socket could be
// reached (the process's files are another user's).
bool StopReadingSockets(qint64 pid) {
    const int process = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (process < 0) return false;
    int stopped = 0;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(folder + u'/' + name);
        if (::readlink(link.constData(), target, sizeof target - 1) < 0 ||
            !QByteArray(target).startsWith("socket:"))
            continue;
        const int socket = int(::syscall(SYS_pidfd_getfd, process, name.toInt(), 0));
        if (socket < 0) continue;
        if (::shutdown(socket, SHUT_RD) == 0) ++stopped;
        ::close(socket);
    }
    ::close(process);
    return stopped > 0;
}

// Whether the process's main thread waits in its event loop, idle: blocked in a poll over its
// many sources, not in the X library's wait for a reply (a poll over one socket) nor at work.
bool IdleInEventLoop(qint64 pid) {
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> fields = call.readAll().trimmed().split(' ');
    if (fields.size() < 3) return false;
    const long number = fields[0].toLong();
    const bool polls = number == SYS_ppoll
#ifdef SYS_poll
                       || number == SYS_poll
#endif
        ;
    return polls && fields[2].toULongLong(nullptr, 16) > 1;
}

bool Stopped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && (line[state] == 'T' || line[state] == 't');
}

// Holds the process still where it waits idle in its event loop; false, and the process running
// on, when it was caught elsewhere.
bool StopIdle(qint64 pid) {
    if (!IdleInEventLoop(pid) || ::kill(pid_t(pid), SIGSTOP) != 0) return false;
    if (WaitUntil([pid] { return Stopped(pid); }, 60s) && IdleInEventLoop(pid)) return true;
    ::kill(pid_t(pid), SIGCONT);
    return false;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class EndSignalTest : public test::ManagedDisplayTest {
protected:
    void TearDown() override { stop(); }

    // Kills the program when it still runs (a case that failed), so that the next can start.
    void stop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished();
    }

    void forgetSession() {
        QFile::remove(hive_);
        QFile::remove(SavedPlaylistPath());
    }

    void start(const QStringList& arguments) {
        ASSERT_TRUE(display_.StartProgram(program_, arguments, temporary_.path(), QProcess::SeparateChannels));
    }

    // Sends the signal and waits for the end: its exit code, -1 for a crash, nothing when the
    // program still runs. What it said on the standard error is kept in `said_`.
    std::optional<int> endBy(int signal) {
        said_.clear();
        if (::kill(pid_t(program_.processId()), signal) != 0) return -1;
        return waitForEnd();
    }

    // Waits for the end of the program: as endBy, for a signal already sent.
    std::optional<int> waitForEnd() {
        const bool ended = WaitUntil(
            [this] {
                said_ += QString::fromLocal8Bit(program_.readAllStandardError());
                return program_.state() == QProcess::NotRunning;
            },
            60s);
        said_ += QString::fromLocal8Bit(program_.readAllStandardError());
        if (!ended) return std::nullopt;
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    bool dialogShown() const {
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id)) return true;
        return false;
    }
    bool windowShown() const { return !display_.Windows(program_.processId()).empty(); }

    QString song(const QString& name) {
        const QString path = songs_.filePath(name);
        EXPECT_TRUE(test::WriteSilentWav(path, 30));
        return path;
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    QProcess program_;
    QString said_;
    const QString hive_ = platform::HiveFilePath(platform::Hive::CurrentUser);
};

// While a box of the start waits for an answer ("Cannot read the audio file" for a damaged song
// named on the command line, the settings file that was not read), the signal closes the box
// and the program ends as its close button does: status 0, the session written where it may be.
// The X server's end (a log-out with the box up) keeps the session too, with the toolkit's
// status, and no crash. The saved list, not read yet, is left as it was, whatever the playlist
// held meanwhile.
TEST_F(EndSignalTest, AnEndWhileABoxOfTheStartWaitsEndsAsTheCloseButtonDoes) {
    const QString damaged = songs_.filePath(QStringLiteral("damaged.mp3"));
    QByteArray noise(30000, '\0');
    QRandomGenerator generator(66);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    ASSERT_TRUE(WriteBytes(damaged, noise));
    QByteArray list = "#EXTM3U\r\n";
    for (const char* name : {"first", "second", "third"})
        list += "#EXTINF:30," + QByteArray(name) + "\r\n" +
                QFile::encodeName(song(QString::fromLatin1(name) + QStringLiteral(".wav"))) +
                "\r\n";

    const struct {
        const char* box;
        std::function<void()> make;
        QStringList arguments;
        bool settingsWritten;
    } cases[] = {
        {"a song that cannot be read", [] {}, {damaged}, true},
        {"a settings file that was not read", [this] {
             ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
             ASSERT_EQ(::mkfifo(QFile::encodeName(hive_).constData(), 0600), 0);
         }, {}, false},
    };
    for (const bool serverGone : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.box) + (serverGone ? ", the X server's end" : ", SIGTERM"));
            forgetSession();
            c.make();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
            ASSERT_TRUE(WriteBytes(SavedPlaylistPath(), list));
            start(c.arguments);
            ASSERT_TRUE(WaitUntil([this] { return dialogShown(); }, 60s)) << "the box did not show";
            if (serverGone) {
                display_.End();
                ASSERT_TRUE(
                    WaitUntil([this] { return program_.state() == QProcess::NotRunning; }, 60s));
                said_ = QString::fromLocal8Bit(program_.readAllStandardError());
                EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << said_.toStdString();
                EXPECT_EQ(program_.exitCode(), 1) << said_.toStdString();
                ASSERT_TRUE(display_.Start()) << display_.Said().toStdString();
            } else {
                EXPECT_EQ(endBy(SIGTERM), 0) << said_.toStdString();
            }
            QFile settings(hive_);
            if (c.settingsWritten) {
                ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
                EXPECT_TRUE(settings.readAll().contains("player position")) << said_.toStdString();
            } else {
                struct stat kind {};
                ASSERT_EQ(::stat(QFile::encodeName(hive_).constData(), &kind), 0);
                EXPECT_TRUE(S_ISFIFO(kind.st_mode)) << "the unread settings file is left as it is";
            }
            QFile saved(SavedPlaylistPath());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll().toStdString(), list.toStdString());
            // The end ran whole: its last step removes the temporary folder.
            EXPECT_EQ(QDir(temporary_.path()).entryList({QStringLiteral("canterel-tmp-*")},
                                                        QDir::Dirs | QDir::Hidden),
                      QStringList());
        }
    }
}

// A long saved playlist with a row whose length the list does not give (-1; its song is there):
// at any moment of the start the signal ends the program without a question. Ended before the
// list was read whole (the read held at its first row, or among its rows), the program leaves the
// saved list as it is; ended once the start is over, it writes the list back whole, the row
// of no length among the others with the length its song has, and names no row as not saved.
TEST_F(EndSignalTest, AnEndSignalAtAnyMomentOfTheStartNeverWaitsForAClick) {
    const QString track = song(QStringLiteral("evening.wav"));
    const QByteArray rows = [&] {
        QByteArray rows;
        for (int row = 0; row < 20000; ++row)
            rows += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" + QFile::encodeName(track) + "\r\n";
        return rows;
    }();
    const auto listWith = [&](const QByteArray& length) {
        return "#EXTM3U\r\n#EXTINF:" + length + ",without a length\r\n" + QFile::encodeName(track) +
               "\r\n" + rows;
    };
    const QByteArray list = listWith("-1");
    const QByteArray writtenBack = listWith("30");

    std::optional<test::ListInHold> listIn;
    const struct {
        const char* moment;
        std::optional<qint64> heldAt; // the row the read is held at
        std::function<bool()> reached;
    } moments[] = {
        {"as soon as the program takes the signal, the read held at its first row", 0,
         [this] { return TakesSignal(program_.processId(), SIGTERM); }},
        {"once a window shows, the read held among its rows", 10000,
         [this] { return windowShown(); }},
        // The window's thread held once the saved list is in, the start's last step: a rest of
        // the program's is no sign of it on a busy machine, where its sound never rests.
        {"once a window shows and the start is over", std::nullopt,
         [this, &listIn] { return windowShown() && listIn && listIn->Holding(); }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.moment);
        forgetSession();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
        ASSERT_TRUE(WriteBytes(SavedPlaylistPath(), list));
        std::optional<test::ListReadHold> hold;
        if (moment.heldAt) hold.emplace(songs_.filePath(QStringLiteral("hold")), *moment.heldAt);
        else listIn.emplace(songs_.filePath(QStringLiteral("in")));
        start({});
        ASSERT_TRUE(WaitUntil(moment.reached, 60s));
        EXPECT_EQ(endBy(SIGTERM), 0) << said_.toStdString();
        QFile saved(SavedPlaylistPath());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray after = saved.readAll();
        EXPECT_FALSE(said_.contains(QStringLiteral("were not saved"))) << said_.toStdString();
        if (moment.heldAt) {
            EXPECT_TRUE(after == list) << "the list read in part was saved: "
                                       << after.count("#EXTINF:") << " rows";
            EXPECT_TRUE(said_.isEmpty() || said_.contains(QStringLiteral("is left as it is")))
                << said_.toStdString();
        } else {
            EXPECT_EQ(after.count("#EXTINF:"), 20001);
            EXPECT_TRUE(after == writtenBack) << after.left(200).toStdString();
            EXPECT_FALSE(said_.contains(QStringLiteral("is left as it is"))) << said_.toStdString();
        }
    }
}

// Ended before its windows are made, the start stops there: nothing is shown and nothing is
// written, the settings and the saved list are left as they were. The start is held at that
// moment (CANTEREL_HOLD_BEFORE_WINDOWS) until the signal has been sent.
TEST_F(EndSignalTest, AnEndSignalBeforeTheWindowsLeavesTheSessionAsItWas) {
    forgetSession();
    const QByteArray settings = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Orvane\\Canterel]\n"
                                "\"auto play\"=\"0\"\n\"player position\"=\"10,10,0,0,1,0\"\n";
    const QByteArray list = "#EXTM3U\r\n#EXTINF:30,evening\r\n" +
                            QFile::encodeName(song(QStringLiteral("evening.wav"))) + "\r\n";
    ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
    ASSERT_TRUE(WriteBytes(hive_, settings));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
    ASSERT_TRUE(WriteBytes(SavedPlaylistPath(), list));
    const QByteArray hold = QFile::encodeName(songs_.filePath(QStringLiteral("hold")));
    ASSERT_EQ(::mkfifo(hold.constData(), 0600), 0);
    const test::ScopedEnv held("CANTEREL_HOLD_BEFORE_WINDOWS", &hold);
    start({});
    // The pipe opens for writing once the start waits on it, before its windows.
    int writer = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            writer = ::open(hold.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0 || program_.state() == QProcess::NotRunning;
        },
        60s));
    ASSERT_GE(writer, 0) << "the start ended before it waited";
    said_.clear();
    EXPECT_EQ(::kill(pid_t(program_.processId()), SIGTERM), 0);
    ::close(writer);
    EXPECT_EQ(waitForEnd(), 0) << said_.toStdString();
    QFile writtenSettings(hive_), writtenList(SavedPlaylistPath());
    ASSERT_TRUE(writtenSettings.open(QIODevice::ReadOnly));
    ASSERT_TRUE(writtenList.open(QIODevice::ReadOnly));
    EXPECT_EQ(writtenSettings.readAll().toStdString(), settings.toStdString());
    EXPECT_EQ(writtenList.readAll().toStdString(), list.toStdString());
}

// The X server can go while the program writes to it (a log-out often takes the server first):
// the write fails instead of killing the program, so that the toolkit's exit on a lost display
// runs and keeps the session. The program ignores SIGPIPE from its start. The moment is made
// certain: with the program held still idle in its event loop, the server held still and its
// sockets no longer read, the program's next request (the player's clock redraws while a song plays) is a
// write that meets a peer that has gone before anything else tells it so; then the server is
// killed outright, as in a crash. Either way the program ends with the toolkit's status, the
// session written and the temporary folder gone.
TEST_F(EndSignalTest, TheServerGoneWhileTheProgramDrawsEndsItWithTheSessionKept) {
    enum class Gone { AtAWrite, Killed };
    for (const Gone gone : {Gone::AtAWrite, Gone::Killed}) {
        SCOPED_TRACE(gone == Gone::AtAWrite ? "a write meets the server's end" : "the server killed");
        forgetSession();
        start({song(QStringLiteral("evening.wav"))});
        ASSERT_TRUE(WaitUntil([this] { return windowShown(); }, 60s)) << "no window showed";
        EXPECT_TRUE(SignalIn(program_.processId(), SIGPIPE, {"SigIgn"}))
            << "a write to a server that has gone kills the program";
        if (gone == Gone::AtAWrite) {
            ASSERT_TRUE(WaitUntil([this] { return StopIdle(program_.processId()); }, 60s));
            ASSERT_EQ(::kill(pid_t(display_.ServerProcessId()), SIGSTOP), 0);
            ASSERT_TRUE(StopReadingSockets(display_.ServerProcessId()));
            ASSERT_EQ(::kill(pid_t(program_.processId()), SIGCONT), 0);
            EXPECT_EQ(waitForEnd(), 1) << said_.toStdString();
        }
        display_.Kill();
        if (gone == Gone::Killed) {
            EXPECT_EQ(waitForEnd(), 1) << said_.toStdString();
        }
        QFile settings(hive_);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << said_.toStdString();
        EXPECT_TRUE(settings.readAll().contains("player position")) << said_.toStdString();
        EXPECT_EQ(QDir(temporary_.path()).entryList({QStringLiteral("canterel-tmp-*")},
                                                    QDir::Dirs | QDir::Hidden),
                  QStringList());
        stop();
        ASSERT_TRUE(display_.Start()) << display_.Said().toStdString();
    }
}

// CANTEREL_HOLD_BEFORE_WINDOWS comes from the user's environment: only a named pipe holds the
// start, until a writer has come and gone or an end signal comes, which ends the program at
// once. Anything else (an endless device, a file far too long to read) is passed over unread.
TEST_F(EndSignalTest, OnlyANamedPipeHoldsTheStartAndAnEndSignalEndsTheWait) {
    const QString pipe = songs_.filePath(QStringLiteral("hold"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A file of 64 GiB, all holes: read a byte at a time it would hold the start for good.
    const QString longFile = songs_.filePath(QStringLiteral("long"));
    {
        QFile file(longFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30));
    }
    enum class Writer { None, ComesAndGoes };
    const struct {
        const char* what;
        QString path;
        Writer writer;
        bool holds;
    } cases[] = {
        {"a named pipe nobody writes", pipe, Writer::None, true},
        {"a named pipe a writer opens and closes", pipe, Writer::ComesAndGoes, false},
        {"/dev/zero", QStringLiteral("/dev/zero"), Writer::None, false},
        {"a 64 GiB file", longFile, Writer::None, false},
        {"a folder", songs_.path(), Writer::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetSession();
        const QByteArray path = QFile::encodeName(c.path);
        const test::ScopedEnv held("CANTEREL_HOLD_BEFORE_WINDOWS", &path);
        start({});
        if (c.writer == Writer::ComesAndGoes) {
            int writer = -1;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    return writer >= 0 || program_.state() == QProcess::NotRunning;
                },
                60s));
            ASSERT_GE(writer, 0) << "the start ended before it waited";
            ::close(writer);
        }
        if (c.holds) {
            // The end signals are taken right before the hold.
            ASSERT_TRUE(WaitUntil([this] { return TakesSignal(program_.processId(), SIGTERM); }, 60s));
        } else {
            EXPECT_TRUE(WaitUntil([this] { return windowShown(); }, 60s)) << "the start was held";
        }
        EXPECT_EQ(endBy(SIGTERM), 0) << said_.toStdString();
        if (c.holds) {
            EXPECT_FALSE(QFile::exists(hive_)) << "the held start wrote the settings";
        }
        stop();
    }
}

} // namespace
} // namespace canterel
