// The real program, on an X server of the test's own, with a playlist as long as the limits allow
// whose songs are not there any more (the drive that holds them is not mounted): Next walks over
// every row in seconds, the window answers meanwhile (an end signal or the close button ends the
// program at once), and the box that names the rows fits the screen. The moments are held by the
// program's test holds: the start's read of the list at its last row, the walk at one of its rows.
#include "ManagedDisplay.h"
#include "ProcessorTime.h"
#include "ProgramEnvironment.h"
#include "core/ShownNames.h"
#include "engine/SilentWav.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/UserList.h"
#include "support/ListReadHold.h"
#include "support/ProgramHold.h"
#include "ui/WindowShapes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::ProcessorMs;
using test::ThreadProcessorMs;
using test::WaitUntil;

// The most rows a saved list holds within the line limit: "#EXTM3U" and two lines a row.
constexpr int WalkRows = int((MostPlaylistLines - 1) / 2);
const QRect WalkScreen(0, 0, 1280, 1024); // the test display's

// The walk's work a row is one look at the disk and the row's name kept for the box; the test
// does the same work over the same rows (`lookUpRows`), in the same build and run, and the walk
// takes about as long. It may take some times that, on the clock and of the program's processor
// time, as it lets the window answer meanwhile and shows its box; a walk that waited a moment a
// row, or worked more than a look at each, would go far past.
constexpr qint64 WalkLimitMs(qint64 rowsWorkMs) {
    return rowsWorkMs * 4;
}
// The most processor time an end in the walk may take, against the same end of the same list
// without a walk in the same run: the walk's rows left undone add nothing to it, the row it is at
// and a breath a part of the rows' work (up to two thirds of it measured on a release build);
// besides, the end's own swing from run to run, a third of it on a busy machine. An end held until
// the walk has returned would show the walk's box first, which the end's checks see. Processor
// time, as the clock's share of it swings with what else the machine runs.
constexpr qint64 EndLimitMs(qint64 plainMs, qint64 rowsWorkMs) {
    return plainMs * 3 / 2 + rowsWorkMs;
}
// How long an end in the walk is waited for: ten times the same end before the walk's first row
// in the same run, a minute at least. An end the program never takes fails within it.
std::chrono::milliseconds EndWaitMs(qint64 plainWallMs) {
    return std::max<std::chrono::milliseconds>(60s, std::chrono::milliseconds(plainWallMs * 10));
}

// The walk's test hold: the walk waits before its row `at`, the window answering, until a writer
// has come and gone or the end is asked.
class WalkHold : public test::ProgramHold {
public:
    WalkHold(const QString& pipe, qint64 at) : ProgramHold(pipe, "CANTEREL_HOLD_WALK", at) {}
};

class GoneSongsWalkTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(test::WriteSilentWav(songs_.filePath(QStringLiteral("playing.wav")), 120));
        // The saved list's songs, on their drive: each row a name of its own for one of a few
        // small files (a file has some 65,000 names at most).
        const QString drive = songs_.filePath(QStringLiteral("drive"));
        ASSERT_TRUE(QDir().mkpath(drive));
        QByteArray list = "#EXTM3U\r\n";
        QByteArray seed;
        for (int row = 0; row < WalkRows; ++row) {
            const QByteArray path =
                QFile::encodeName(drive) + "/row" + QByteArray::number(row) + ".mp3";
            if (row % 50000 == 0) {
                seed = path;
                QFile file(QFile::decodeName(seed));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            } else {
                ASSERT_EQ(::link(seed.constData(), path.constData()), 0) << row;
            }
            list += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" + path + "\r\n";
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
        QFile saved(SavedPlaylistPath());
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly) && saved.write(list) == list.size());
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        ManagedDisplayTest::TearDown();
    }

    // Starts the program playing a song, the start's read of the saved list held once it has
    // read the list's last row: there takes the list's drive away and, the first time, does the
    // walk's work over the rows (`rowsWork_`). Then lets the read go on, and presses Next on the
    // player until the walk holds before its row `at` (the walk's first row is the list's first).
    void walkHeldAt(qint64 at) {
        test::ListReadHold read(songs_.filePath(QStringLiteral("read")), WalkRows - 1);
        walkHold_.emplace(songs_.filePath(QStringLiteral("walk")), at);
        ASSERT_TRUE(display_.StartProgram(program_,
                                          {songs_.filePath(QStringLiteral("playing.wav"))},
                                          temporary_.path(), QProcess::SeparateChannels));
        ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty(); }, 60s)) << "no player";
        ASSERT_TRUE(WaitUntil([&] { return read.Holding(); }, 300s))
            << "the start's read never reached the list's last row";
        ASSERT_TRUE(
            QDir(songs_.path()).rename(QStringLiteral("drive"), QStringLiteral("unplugged")));
        if (!rowsWork_) {
            ASSERT_NO_FATAL_FAILURE(lookUpRows());
        }
        read.LetGo();
        ASSERT_NO_FATAL_FAILURE(holdWalk());
    }
    // Presses Next on the player until the walk holds: until the saved list is in, the playlist
    // holds at most the song that plays, and Next walks no row.
    void holdWalk() {
        ASSERT_TRUE(display_.GiveKeysTo([this] { return player(); }, 60s)) << "no keys";
        ASSERT_TRUE(test::RepeatUntil([this] { display_.Key(QStringLiteral("b")); },
                                      [this] { return walkHold_->Holding(); }, 300s, 2s))
            << "the walk never began";
    }
    // The walk's work over the rows whose songs are gone, in this process: each song looked up
    // where the drive was, its name and path kept for a box.
    void lookUpRows() {
        const QString drive = songs_.filePath(QStringLiteral("drive"));
        QElapsedTimer clock;
        clock.start();
        const qint64 before = ThreadProcessorMs();
        ShownNames passed;
        ShownFiles gone;
        for (int row = 0; row < WalkRows; ++row) {
            const QString path =
                drive + QStringLiteral("/row") + QString::number(row) + QStringLiteral(".mp3");
            if (QFileInfo::exists(path)) continue;
            passed.Add(path.sliced(drive.size() + 1));
            gone.Add(path);
        }
        rowsWork_ = Times{clock.elapsed(), ThreadProcessorMs() - before};
        ASSERT_EQ(gone.Count(), WalkRows) << "the drive is still there";
    }
    void plugIn() {
        ASSERT_TRUE(
            QDir(songs_.path()).rename(QStringLiteral("unplugged"), QStringLiteral("drive")));
    }

    // As walkHeldAt its first row, then lets the walk go on.
    void walkOverGoneRows() {
        ASSERT_NO_FATAL_FAILURE(walkHeldAt(0));
        walkProcessorMs_ = ProcessorMs(program_.processId());
        walk_.start();
        walkHold_->LetGo();
    }

    // How long some work took: on the clock, and of the processor time.
    struct Times {
        qint64 wallMs = 0;
        qint64 processorMs = 0;
    };

    // Ends the program by an end signal, or by Alt+F4 on the player (the window manager's close);
    // what the end took (of the program's processor time, but for what it used in its last tenth
    // of a second or so, after the last look), nothing when the program did not end within
    // `limit`: then says what it saw.
    std::optional<Times> endBy(bool signal, std::chrono::milliseconds limit) {
        if (!signal && !display_.GiveKeysTo([this] { return player(); }, 60s)) {
            ADD_FAILURE() << "the player never had the keys";
            return std::nullopt;
        }
        const qint64 pid = program_.processId();
        const qint64 before = ProcessorMs(pid);
        qint64 used = before;
        QElapsedTimer end;
        end.start();
        if (signal)
            ::kill(pid_t(pid), SIGTERM);
        else
            display_.Key(QStringLiteral("alt+F4"));
        const bool gone = WaitUntil(
            [&] {
                used = std::max(used, ProcessorMs(pid));
                return ended();
            },
            limit);
        if (gone) return Times{end.elapsed(), used - before};
        ADD_FAILURE() << "the program still runs " << end.elapsed() << " ms after the "
                      << (signal ? "signal" : "close") << ", " << (used - before)
                      << " ms of its processor time since; a box "
                      << (box() ? "shown" : "not shown")
                      << "; the keys with: " << display_.ActiveWindow().toStdString()
                      << " (the player: " << player().toStdString()
                      << "); it said: " << program_.readAllStandardError().toStdString();
        return std::nullopt;
    }

    // What an end leaves: status 0, no box of gone songs, every row of the list saved.
    void expectEndedWithTheListSaved() {
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(program_.readAllStandardError());
        EXPECT_FALSE(said.contains(QStringLiteral("The file is gone.")) ||
                     said.contains(QStringLiteral("These files are gone:")))
            << said.toStdString();
        QFile saved(SavedPlaylistPath());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().count("#EXTINF:"), WalkRows) << said.toStdString();
    }

    QString player() const {
        const QSize size = LoadRegionFromResource(109).boundingRect().size();
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.Name(id) == QLatin1String("Canterel") && place.size() == size) return id;
        return {};
    }
    std::optional<QRect> box() const {
        for (const auto& [id, place] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id)) return place;
        return std::nullopt;
    }
    bool ended() const { return program_.state() == QProcess::NotRunning; }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    QProcess program_;
    std::optional<WalkHold> walkHold_;
    QElapsedTimer walk_;
    std::optional<Times> rowsWork_; // the walk's work over the rows, done by the test
    qint64 walkProcessorMs_ = 0;    // the processor time used before the walk
};

// The walk ends in seconds with one box, which names the first rows and how many there were: it
// fits the screen, its button within reach. The walk over the rows takes at most a few times
// the same rows' work done by the test in the same run.
TEST_F(GoneSongsWalkTest, TheWalkEndsInSecondsAndItsBoxFitsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(walkOverGoneRows());
    std::optional<QRect> shown;
    ASSERT_TRUE(WaitUntil([&] { return (shown = box()).has_value(); }, 900s)) << "no box";
    const qint64 walkMs = walk_.elapsed();
    const qint64 walkProcessorMs = ProcessorMs(program_.processId()) - walkProcessorMs_;
    std::printf("the walk over %d rows and its box: %lld ms, %lld ms of processor time; the same "
                "rows' work in the test: %lld ms, %lld ms of processor time\n",
                WalkRows, walkMs, walkProcessorMs, rowsWork_->wallMs, rowsWork_->processorMs);
    EXPECT_LT(walkMs, WalkLimitMs(rowsWork_->wallMs)) << "the walk held the program";
    EXPECT_LT(walkProcessorMs, WalkLimitMs(rowsWork_->processorMs)) << "the walk worked too long";
    EXPECT_TRUE(WalkScreen.contains(*shown))
        << shown->width() << "x" << shown->height() << " at " << shown->x() << "," << shown->y();
    EXPECT_LT(shown->height(), WalkScreen.height() / 2);
    ::kill(pid_t(program_.processId()), SIGTERM);
    EXPECT_TRUE(WaitUntil([this] { return ended(); }, 300s));
}

// An end signal or the close button in the middle of the walk (held there) ends the program at
// once, as the close button does: status 0, no box, every row of the list saved. The rows walked
// add nothing to the end: it takes about the processor time of the same end of the same list with
// the walk held before its first row, in the same run (the close button's end does more than an
// end signal's, so each is measured alone).
TEST_F(GoneSongsWalkTest, AnEndInTheMiddleOfTheWalkEndsTheProgramAtOnce) {
    for (const bool signal : {true, false}) {
        SCOPED_TRACE(signal ? "an end signal" : "the close button");
        ASSERT_NO_FATAL_FAILURE(walkHeldAt(0));
        const std::optional<Times> plain = endBy(signal, 300s);
        ASSERT_TRUE(plain) << "the end before the walk's first row";
        std::printf("before the walk's first row the %s ended the program in %lld ms, %lld ms of "
                    "its processor time; the rows' work in the test: %lld ms of processor time\n",
                    signal ? "signal" : "close", plain->wallMs, plain->processorMs,
                    rowsWork_->processorMs);
        ASSERT_NO_FATAL_FAILURE(expectEndedWithTheListSaved());
        ASSERT_NO_FATAL_FAILURE(plugIn());
        ASSERT_NO_FATAL_FAILURE(walkHeldAt(WalkRows / 2));
        const std::optional<Times> walkEnd = endBy(signal, EndWaitMs(plain->wallMs));
        ASSERT_TRUE(walkEnd) << "the end in the walk";
        std::printf("ended %lld ms after the %s, %d rows into the walk, %lld ms of its processor "
                    "time\n",
                    walkEnd->wallMs, signal ? "signal" : "close", WalkRows / 2,
                    walkEnd->processorMs);
        EXPECT_LT(walkEnd->processorMs, EndLimitMs(plain->processorMs, rowsWork_->processorMs))
            << "the walk held the end";
        ASSERT_NO_FATAL_FAILURE(expectEndedWithTheListSaved());
        ASSERT_NO_FATAL_FAILURE(plugIn());
    }
}

// A start while the drive that holds the saved list's songs is not plugged in keeps every row of
// the list, and the end after it writes the list back as it was: the songs are there again when
// the drive is. The rows are in once a walk over them begins (held before its first row).
TEST_F(GoneSongsWalkTest, AStartWithTheDriveAwayKeepsTheSavedListWhole) {
    // The last row a song elsewhere, which is there.
    QFile saved(SavedPlaylistPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray list = saved.readAll();
    saved.close();
    list.chop(2);
    list = list.left(list.lastIndexOf("\r\n") + 2) +
           QFile::encodeName(songs_.filePath(QStringLiteral("playing.wav"))) + "\r\n";
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly) && saved.write(list) == list.size());
    saved.close();
    ASSERT_TRUE(QDir(songs_.path()).rename(QStringLiteral("drive"), QStringLiteral("unplugged")));

    walkHold_.emplace(songs_.filePath(QStringLiteral("walk")), 0);
    ASSERT_TRUE(display_.StartProgram(program_, {}, temporary_.path(), QProcess::SeparateChannels));
    ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty(); }, 60s)) << "no player";
    ASSERT_NO_FATAL_FAILURE(holdWalk());
    ::kill(pid_t(program_.processId()), SIGTERM);
    ASSERT_TRUE(WaitUntil([this] { return ended(); }, 300s));
    EXPECT_EQ(program_.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(program_.readAllStandardError());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray after = saved.readAll();
    EXPECT_EQ(after.count("#EXTINF:"), WalkRows) << said.toStdString();
    EXPECT_TRUE(after == list) << "the saved list is as it was: " << after.size() << " bytes";
}

} // namespace
} // namespace canterel
