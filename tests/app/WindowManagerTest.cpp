// The program under a window manager (openbox, on an X server of the test's own) driven with
// real pointer and key events: full screen from the player's button takes the keys, a click on
// the full-screen window lifts the player above it, the karaoke window comes back where it was
// left, a playlist drag right after Alt+L starts from where the playlist stands, and the box of
// a damaged song handed over in full screen stands above every window of ours.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "support/TestData.h"
#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"
#include "engine/SilentWav.h"
#include "player/Player.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <utility>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::RepeatUntil;
using test::WaitUntil;

// Where a click lands on the player's full-screen button, in the player's pixels: the centre of
// the largest piece of its region.
QPoint fullScreenButton() {
    QRect largest;
    for (const QRect& piece : LoadRegionFromResource(120 + int(PlayerButton::Fullscreen)))
        if (piece.width() * piece.height() > largest.width() * largest.height()) largest = piece;
    return largest.center();
}

// Where a click on the player's seek bar takes a song to its last seconds, in the player's
// pixels: two pixels short of the bar's end.
QPoint nearTheSeekBarsEnd() {
    const QSize track = SkinPart(QStringLiteral("player-progress-track")).size();
    return QPoint(7, 98) + QPoint(track.width() - 2, track.height() / 2);
}

class WindowManagerTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        song_ = songs_.filePath(QStringLiteral("evening.wav"));
        ASSERT_TRUE(test::WriteSilentWav(song_, 120));
    }
    void TearDown() override {
        quit();
        ManagedDisplayTest::TearDown();
    }

    // Starts the program with `arguments` and waits for its player and karaoke windows.
    void start(const QStringList& arguments) {
        ASSERT_TRUE(display_.StartProgram(program_, arguments, temporary_.path(), QProcess::ForwardedChannels));
        ASSERT_TRUE(WaitUntil([this] { return !karaoke().isEmpty() && !player().isEmpty(); }, 60s))
            << "the player and the karaoke window did not show";
    }

    // Closes the player as the user does and waits for the end.
    void quit() {
        if (program_.state() == QProcess::NotRunning) return;
        const QString id = player();
        if (!id.isEmpty()) {
            display_.Focus(id);
            display_.Key(QStringLiteral("alt+F4"));
        }
        if (!WaitUntil([this] { return program_.state() == QProcess::NotRunning; }, 60s)) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    std::map<QString, QRect> windows() const { return display_.Windows(program_.processId()); }
    QString karaoke() const {
        for (const auto& [id, place] : windows())
            if (display_.Name(id) == QLatin1String("KaraokeWindow")) return id;
        return {};
    }
    // The player: the program's window titled with its name that has the player's skin size.
    QString player() const {
        for (const auto& [id, place] : windows())
            if (display_.Name(id) == QLatin1String("Canterel") && place.size() == playerSize_) return id;
        return {};
    }
    QRect place(const QString& id) const { return display_.Geometry(id).value_or(QRect()); }
    // The playlist where a first start puts it: right under the player.
    QString playlist() const {
        const QString playerId = player();
        for (const auto& [id, at] : windows())
            if (id != playerId && id != karaoke() && at.top() == place(playerId).bottom() + 1) return id;
        return {};
    }
    // Whether the manager stacks `upper` above `lower`.
    bool above(const QString& upper, const QString& lower) const {
        const QStringList stack = display_.Stacking();
        return stack.indexOf(upper) > stack.indexOf(lower) && stack.contains(lower);
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    QString song_;
    QProcess program_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
};

TEST_F(WindowManagerTest, FullScreenFromThePlayersButtonTakesTheKeysAndAClickLiftsThePlayer) {
    start({song_});
    const QString lyric = karaoke();
    const QString playerId = player();
    const QString list = playlist();
    ASSERT_FALSE(list.isEmpty()) << "the playlist stands under the player on a first start";
    const QRect windowed = place(lyric);

    display_.Click(place(playerId).topLeft() + fullScreenButton());
    ASSERT_TRUE(WaitUntil([&] { return place(lyric) == QRect(0, 0, 1280, 1024); }, 60s))
        << "full screen from the player's button";
    EXPECT_TRUE(WaitUntil([&] { return display_.ActiveWindow() == lyric; }, 60s))
        << "the full-screen window has the keys";

    ASSERT_TRUE(WaitUntil([&] { return above(lyric, playerId) && above(lyric, list); }, 60s))
        << "the full-screen window stands over the player and the playlist";
    EXPECT_TRUE(RepeatUntil([&] { display_.Click(QPoint(640, 300)); },
                            [&] { return above(playerId, lyric) && above(list, lyric); }, 60s))
        << "the player and the playlist come up above the full-screen window: "
        << display_.Stacking().join(' ').toStdString() << " (karaoke " << lyric.toStdString()
        << ", player " << playerId.toStdString() << ", playlist " << list.toStdString() << ")";
    EXPECT_TRUE(WaitUntil(
        [&] { return place(list).topLeft() == place(playerId).bottomLeft() + QPoint(0, 1); }, 60s))
        << "the playlist goes along under the player";
    EXPECT_TRUE(RepeatUntil([&] { display_.Click(QPoint(200, 900)); },
                            [&] { return above(lyric, playerId) && above(lyric, list); }, 60s))
        << "the next click puts the karaoke window back on top";

    display_.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return place(lyric) == windowed; }, 60s))
        << "Esc gives the window its place back";
}

// Ended by its close key, by a signal (a log-out, a shutdown, kill) or by the X server going away
// while a song plays (the end of an X session, where the server often goes first), the program
// keeps the session: the karaoke window comes back where it was left, and the temporary folder
// is gone. The server's end is no crash: the program leaves with the status the toolkit gives.
TEST_F(WindowManagerTest, TheKaraokeWindowComesBackWhereItWasLeft) {
    enum class End { CloseKey, Signal, ServerGone };
    for (const End end : {End::CloseKey, End::Signal, End::ServerGone}) {
        SCOPED_TRACE(int(end));
        start({song_});
        const QString lyric = karaoke();
        const QRect before = display_.SettledGeometry(lyric);
        const QPoint by = end == End::CloseKey ? QPoint(90, 70)
                          : end == End::Signal ? QPoint(-60, 50)
                                               : QPoint(40, -30);
        const auto moved = [&] { return place(lyric).topLeft() == before.topLeft() + by; };
        ASSERT_TRUE(display_.Drag(program_.processId(), before.topLeft() + QPoint(60, 8), by, moved, 60s))
            << "the drag moves the window";
        ASSERT_TRUE(WaitUntil(moved, 60s)) << "the window stays where the drag left it";
        if (end == End::CloseKey) {
            quit();
        } else {
            if (end == End::Signal) {
                ASSERT_EQ(::kill(pid_t(program_.processId()), SIGTERM), 0);
            } else {
                display_.End();
            }
            ASSERT_TRUE(WaitUntil([this] { return program_.state() == QProcess::NotRunning; }, 60s));
            EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program_.exitCode(), end == End::Signal ? 0 : 1);
            EXPECT_EQ(QDir(temporary_.path()).entryList({QStringLiteral("canterel-tmp-*")},
                                                        QDir::Dirs | QDir::Hidden),
                      QStringList());
            if (end == End::ServerGone) {
                ASSERT_TRUE(display_.Start()) << display_.Said().toStdString();
            }
        }

        start({song_});
        EXPECT_EQ(place(karaoke()), before.translated(by));
        quit();
    }
}

TEST_F(WindowManagerTest, APlaylistDragRightAfterAltLStartsWhereThePlaylistStands) {
    start({song_});
    const QString playerId = player();
    const QString list = playlist();
    ASSERT_FALSE(list.isEmpty()) << "the playlist stands under the player on a first start";
    const QRect before = place(list);

    display_.Focus(playerId);
    display_.Key(QStringLiteral("alt+l"));
    ASSERT_TRUE(WaitUntil([&] { return windows().count(list) == 0; }, 60s)) << "hidden";
    display_.Focus(playerId);
    display_.Key(QStringLiteral("alt+l"));
    ASSERT_TRUE(WaitUntil([&] { return windows().count(list) == 1; }, 60s)) << "shown again";
    const QPoint by(-150, 40);
    const auto moved = [&] { return place(list).topLeft() == before.topLeft() + by; };
    EXPECT_TRUE(display_.Drag(program_.processId(), before.topLeft() + QPoint(40, 6), by, moved, 60s))
        << "at " << place(list).x() << "," << place(list).y();
    EXPECT_TRUE(WaitUntil(moved, 60s)) << "at " << place(list).x() << "," << place(list).y();
}

// The karaoke details dialog opened on a song stays above the karaoke window when that goes full
// screen, and above the CD+G window that the next song in the playlist brings up, in a window
// and over the full screen.
TEST_F(WindowManagerTest, AnOpenDialogStaysAboveTheKaraokeWindowsAtAChangeOfSong) {
    const QString graphics = test::testData(QStringLiteral("cdg/sample_project_04.cdg"));
    CANTEREL_REQUIRE_TESTDATA(graphics);
    const QString first = songs_.filePath(QStringLiteral("first.wav"));
    const QString cdgSong = songs_.filePath(QStringLiteral("graphics.wav"));
    // Far longer than a start, the dialog and full screen take on a busy machine (over 20 s
    // there): the test ends it with a seek once the dialog and full screen are in place, and the
    // CD+G song follows it.
    ASSERT_TRUE(test::WriteSilentWav(first, 300, 1));
    ASSERT_TRUE(test::WriteSilentWav(cdgSong, 120, 1));
    ASSERT_TRUE(QFile::copy(graphics, songs_.filePath(QStringLiteral("graphics.cdg"))));

    enum class FullScreen { Never, BeforeTheDialog, AfterTheDialog };
    for (const FullScreen when :
         {FullScreen::Never, FullScreen::BeforeTheDialog, FullScreen::AfterTheDialog}) {
        SCOPED_TRACE(when == FullScreen::Never             ? "windowed"
                     : when == FullScreen::BeforeTheDialog ? "full screen, then the dialog"
                                                           : "the dialog, then full screen");
        start({first, cdgSong});
        const QString lyric = karaoke();
        const QString playerId = player();
        // The playlist: where the last round left it, not always under the player.
        QString list;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& [id, at] : windows())
                    if (id != lyric && id != playerId) list = id;
                return !list.isEmpty();
            },
            60s))
            << "the playlist did not show";
        QString details;
        // The window the CD+G song brings up, once the playlist has moved into it.
        const auto graphicsWindow = [&] {
            for (const auto& [id, at] : windows())
                if (id != lyric && id != playerId && id != list && id != details) return id;
            return QString();
        };
        const auto fullScreen = [&] {
            return RepeatUntil(
                [&] {
                    display_.Focus(lyric);
                    display_.Key(QStringLiteral("F5"));
                },
                [&] { return place(lyric) == QRect(0, 0, 1280, 1024); },
                60s);
        };
        if (when == FullScreen::BeforeTheDialog) {
            ASSERT_TRUE(fullScreen());
        }
        display_.Focus(lyric);
        display_.Key(QStringLiteral("k"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const auto& [id, at] : windows())
                    if (display_.Name(id) == QLatin1String("Karaoke details")) details = id;
                return !details.isEmpty() && above(details, lyric);
            },
            60s))
            << "the dialog opens above the karaoke window";
        if (when == FullScreen::AfterTheDialog) {
            ASSERT_TRUE(fullScreen());
            EXPECT_TRUE(WaitUntil([&] { return above(details, lyric); }, 60s) &&
                        graphicsWindow().isEmpty())
                << "the dialog stays above from the start of full screen: "
                << display_.Stacking().join(' ').toStdString() << " (details "
                << details.toStdString() << ", karaoke " << lyric.toStdString() << ")";
        }

        // The song's end: a click near the end of the player's seek bar, brought up over the
        // full-screen window by a click on that, away from the dialog.
        if (when != FullScreen::Never) {
            const auto clickAwayFromTheDialog = [&] {
                for (const QPoint at : {QPoint(640, 300), QPoint(100, 900), QPoint(1180, 900)}) {
                    if (place(details).contains(at)) continue;
                    display_.Click(at);
                    break;
                }
            };
            ASSERT_TRUE(RepeatUntil(clickAwayFromTheDialog, [&] { return above(playerId, lyric); }, 60s))
                << "the player comes up over the full-screen window";
        }
        display_.Focus(playerId); // above the dialog, which may stand over the bar
        display_.Click(place(playerId).topLeft() + nearTheSeekBarsEnd());
        // The pointer leaves the player, whose tips would come up as windows of the next round.
        for (const QPoint at : {QPoint(0, 0), QPoint(1279, 1023), QPoint(0, 1023)}) {
            if (place(playerId).contains(at)) continue;
            display_.Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                              QString::number(at.y())});
            break;
        }
        QString cdgWindow;
        ASSERT_TRUE(WaitUntil([&] { return !(cdgWindow = graphicsWindow()).isEmpty(); }, 60s))
            << "the playlist moves into the CD+G song";
        EXPECT_TRUE(WaitUntil([&] { return above(details, cdgWindow); }, 60s))
            << "the dialog stays above the CD+G window: "
            << display_.Stacking().join(' ').toStdString() << " (details " << details.toStdString()
            << ", CD+G " << cdgWindow.toStdString() << ")";
        quit();
    }
}

// A song that cannot be read, handed over while a CD+G song plays in full screen with the player
// and the playlist brought up over it: the box that says so stands above them, and the closed
// song's page leaves the guests' screen while the box waits.
TEST_F(WindowManagerTest, ADamagedSongHandedOverInFullScreenIsToldAboveEveryWindow) {
    const QString graphicsSong = songs_.filePath(QStringLiteral("graphics.wav"));
    ASSERT_TRUE(test::WriteSilentWav(graphicsSong, 120));
    // Two minutes of packets that each fill the screen with colour 1.
    QByteArray packets(120 * 300 * 24, '\0');
    for (qsizetype at = 0; at < packets.size(); at += 24) {
        packets[at] = 9;
        packets[at + 1] = 1;
        packets[at + 4] = 1;
    }
    QByteArray noise(30000, '\0');
    QRandomGenerator(66).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString damaged = songs_.filePath(QStringLiteral("damaged.mp3"));
    for (const auto& [path, bytes] : {std::pair{songs_.filePath(QStringLiteral("graphics.cdg")), packets},
                                      std::pair{damaged, noise}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    ASSERT_TRUE(display_.StartProgram(program_, {graphicsSong}, temporary_.path(),
                                      QProcess::ForwardedChannels));
    QString playerId, list, graphics;
    ASSERT_TRUE(WaitUntil(
        [&] {
            playerId = player();
            list = playlist();
            for (const auto& [id, at] : windows())
                if (id != playerId && id != list) graphics = id;
            return !playerId.isEmpty() && !list.isEmpty() && !graphics.isEmpty();
        },
        60s))
        << "the player, the playlist and the CD+G window did not show";
    const auto fullScreenOnTop = [&] {
        return place(graphics) == QRect(0, 0, 1280, 1024) && above(graphics, playerId) &&
               above(graphics, list);
    };
    ASSERT_TRUE(RepeatUntil(
        [&] {
            display_.Focus(graphics);
            display_.Key(QStringLiteral("F5"));
        },
        fullScreenOnTop, 60s))
        << "full screen over the player and the playlist";
    // The click lands on the full-screen window only once it stands over the others.
    ASSERT_TRUE(RepeatUntil([&] { display_.Click(QPoint(640, 300)); },
                            [&] { return above(playerId, graphics) && above(list, graphics); }, 60s))
        << "the player and the playlist come up over the full screen";

    QProcess second;
    ASSERT_TRUE(display_.StartProgram(second, {damaged}, temporary_.path(), QProcess::ForwardedChannels));
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second start did not hand the song over";
    QString box;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& [id, at] : windows())
                if (display_.IsDialog(id)) box = id;
            return !box.isEmpty();
        },
        60s))
        << "no box told of the damaged song";
    EXPECT_TRUE(WaitUntil([&] { return above(box, list) && above(box, playerId); }, 60s))
        << "the box stands under our windows: " << display_.Stacking().join(' ').toStdString()
        << " (box " << box.toStdString() << ", player " << playerId.toStdString()
        << ", playlist " << list.toStdString() << ")";
    EXPECT_EQ(windows().count(graphics), 0u) << "the closed song's page stays on the screen";
    display_.Focus(box);
    display_.Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return windows().count(box) == 0; }, 60s)) << "the box did not close";
}

} // namespace
} // namespace canterel
