// The karaoke window on a scaled desktop, under a window manager (openbox, on a full-HD X server
// of the test's own) with real key and pointer events, while a song with lyrics plays: full
// screen in and out again and again with F5, and the window resized by its size grip, larger and
// smaller, at 100 %, 150 % and 200 % set by the toolkit's variable and at 200 % set by the X
// server's resources as a desktop writes them. The window goes on painting the lyrics at each new
// size, and the close button ends the program with status 0 and nothing said by a sanitizer.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "engine/SilentWav.h"
#include "ui/WindowShapes.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

const QRect WideScreen(0, 0, 1920, 1080);

// How the program is told the desktop's scale.
struct Scale {
    const char* what;
    const char* variable;  // QT_SCALE_FACTOR, none when null
    const char* resources; // the server's, none when empty
    double factor;
};

const Scale Scales[] = {
    {"scale 1", nullptr, "", 1},
    {"QT_SCALE_FACTOR=1.5", "1.5", "", 1.5},
    {"QT_SCALE_FACTOR=2", "2", "", 2},
    {"Xft.dpi 192 in the server's resources", nullptr, "Xft.dpi:\t192\n", 2},
};

bool Near(QSize size, QSize expected) {
    return std::abs(size.width() - expected.width()) <= 2 &&
           std::abs(size.height() - expected.height()) <= 2;
}

class ScaledKaraokeWindowTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        display_.End();
        ASSERT_TRUE(display_.Start(WideScreen.size())) << display_.Said().toStdString();
        // A line every half second from the start: the window paints lyrics all the time.
        song_ = songs_.filePath(QStringLiteral("evening.wav"));
        ASSERT_TRUE(test::WriteSilentWav(song_, 240, 1));
        QFile lyrics(songs_.filePath(QStringLiteral("evening.lrc")));
        ASSERT_TRUE(lyrics.open(QIODevice::WriteOnly));
        for (int line = 0; line < 480; ++line) {
            const int centiseconds = 50 + line * 50;
            lyrics.write(QStringLiteral("[%1:%2.%3]Line %4 of the evening, sung along\n")
                             .arg(centiseconds / 6000, 2, 10, QChar(u'0'))
                             .arg(centiseconds / 100 % 60, 2, 10, QChar(u'0'))
                             .arg(centiseconds % 100, 2, 10, QChar(u'0'))
                             .arg(line + 1)
                             .toUtf8());
        }
        QObject::connect(&program_, &QProcess::readyReadStandardOutput,
                         [this] { said_ += program_.readAllStandardOutput(); });
    }
    void TearDown() override {
        quit();
        display_.SetResources(QString());
        ManagedDisplayTest::TearDown();
    }

    // Starts the program with the song at `scale` and waits for its player and karaoke window.
    void start(const Scale& scale) {
        ASSERT_TRUE(display_.SetResources(QString::fromLatin1(scale.resources)));
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
            environment.remove(QLatin1String(name));
        if (scale.variable)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(scale.variable));
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        said_.clear();
        program_.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), {song_});
        ASSERT_TRUE(program_.waitForStarted());
        factor_ = scale.factor;
        ASSERT_TRUE(WaitUntil([this] { return !karaoke().isEmpty() && !player().isEmpty(); }, 60s))
            << "the player and the karaoke window did not show";
    }

    // Closes the player as the user does; the exit status, -1 after a crash or a kill.
    int quit() {
        if (!running()) return exitStatus();
        if (display_.GiveKeysTo([this] { return player(); }, 60s))
            display_.Key(QStringLiteral("alt+F4"));
        if (!WaitUntil([this] { return !running(); }, 60s)) {
            program_.kill();
            program_.waitForFinished();
            return -1;
        }
        said_ += program_.readAllStandardOutput();
        return exitStatus();
    }
    int exitStatus() const {
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    bool running() const { return program_.state() != QProcess::NotRunning; }

    // What the program wrote, for a failure's message.
    std::string said() const { return QString::fromLocal8Bit(said_).toStdString(); }

    QString karaoke() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Name(id) == QLatin1String("KaraokeWindow")) return id;
        return {};
    }
    // The program's window titled with its name that has the player's skin size, scaled.
    QString player() const {
        const QSize size(std::lround(playerSize_.width() * factor_),
                         std::lround(playerSize_.height() * factor_));
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Name(id) == QLatin1String("Canterel") && Near(at.size(), size)) return id;
        return {};
    }
    QRect place(const QString& id) const { return display_.Geometry(id).value_or(QRect()); }

    // `key` pressed into the karaoke window until `reached` holds: once the window has the keys,
    // and again only when a long while has passed without the program taking it.
    bool press(const QString& window, const QString& key, const std::function<bool()>& reached) {
        return WaitUntil(
                   [&] {
                       if (reached() || !running()) return true;
                       if (display_.ActiveWindow() != window) display_.Focus(window);
                       if (display_.ActiveWindow() != window) return false;
                       display_.Key(key);
                       return WaitUntil([&] { return reached() || !running(); }, 20s);
                   },
                   90s) &&
               running() && reached();
    }

    // The window shows the song going on: two looks at it some time apart differ (a line comes
    // every half second), at the place it now has.
    bool paintsOn(const QString& window) const {
        return WaitUntil(
            [&] {
                const QRect at = place(window).intersected(WideScreen);
                const QImage before = display_.Pixels(at);
                QThread::msleep(700);
                return !before.isNull() && place(window).intersected(WideScreen) == at &&
                       display_.Pixels(at) != before;
            },
            30s);
    }

    QTemporaryDir songs_, temporary_;
    QString song_;
    QProcess program_;
    QByteArray said_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
    double factor_ = 1;
};

// The toolkit's backing store of the window is made anew at each size, at every scale.
TEST_F(ScaledKaraokeWindowTest, FullScreenInAndOutAgainAndAgainWhileLyricsPlay) {
    for (const Scale& scale : Scales) {
        SCOPED_TRACE(scale.what);
        const test::ProgramEnvironment settings; // a first start: the windows where it puts them
        ASSERT_NO_FATAL_FAILURE(start(scale));
        const QString lyric = karaoke();
        const QRect windowed = display_.SettledGeometry(lyric);
        // A click on the window first, as a user gives it the keys.
        display_.Click(windowed.center());
        ASSERT_TRUE(paintsOn(lyric)) << "the lyrics do not move in the window";
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(
                press(lyric, QStringLiteral("F5"), [&] { return place(lyric) == WideScreen; }))
                << (running() ? "F5 did not bring full screen" : "the program ended at F5")
                << "; it said: " << said();
            EXPECT_TRUE(paintsOn(lyric)) << "the lyrics do not move in full screen";
            ASSERT_TRUE(
                press(lyric, QStringLiteral("F5"), [&] { return place(lyric) == windowed; }))
                << (running() ? "F5 did not give the window its place back"
                              : "the program ended at F5 back")
                << "; it said: " << said();
            EXPECT_TRUE(paintsOn(lyric)) << "the lyrics do not move in the window";
        }
        EXPECT_EQ(quit(), 0) << said();
        EXPECT_FALSE(said_.contains("Sanitizer") || said_.contains("runtime error")) << said();
    }
}

// Dragged by the size grip at the window's bottom right corner: larger, smaller, larger than it
// ever was, smaller again; never smaller than it first was, which its least size may hold (it
// follows the fonts' sizes).
TEST_F(ScaledKaraokeWindowTest, TheWindowResizedByItsGripWhileLyricsPlay) {
    const QPoint steps[] = {{160, 90}, {-140, -80}, {200, 110}, {-60, -40}};
    for (const Scale& scale : Scales) {
        SCOPED_TRACE(scale.what);
        const test::ProgramEnvironment settings; // a first start: the windows where it puts them
        ASSERT_NO_FATAL_FAILURE(start(scale));
        const QString lyric = karaoke();
        // Near the screen's corner, where every size of the drag fits on it.
        const QPoint corner(20, 20);
        display_.Xdotool({QStringLiteral("windowmove"), lyric, QString::number(corner.x()),
                          QString::number(corner.y())});
        ASSERT_TRUE(WaitUntil([&] { return place(lyric).topLeft() == corner; }, 60s));
        ASSERT_TRUE(paintsOn(lyric)) << "the lyrics do not move in the window";
        for (const QPoint by : steps) {
            SCOPED_TRACE(QStringLiteral("by %1,%2").arg(by.x()).arg(by.y()).toStdString());
            const QRect before = display_.SettledGeometry(lyric);
            const QPoint grip = before.bottomRight() - QPoint(4, 8) * factor_;
            const QPoint move(std::lround(by.x() * factor_), std::lround(by.y() * factor_));
            const QSize expected = before.size() + QSize(move.x(), move.y());
            EXPECT_TRUE(display_.Drag(
                            program_.processId(), grip, move,
                            [&] { return !running() || Near(place(lyric).size(), expected); },
                            60s) &&
                        Near(place(lyric).size(), expected))
                << "the grip's drag left the window " << place(lyric).width() << "x"
                << place(lyric).height() << " for " << expected.width() << "x" << expected.height();
            ASSERT_TRUE(running()) << "the program ended in the resize; it said: " << said();
            EXPECT_TRUE(paintsOn(lyric)) << "the lyrics do not move at the new size";
        }
        EXPECT_EQ(quit(), 0) << said();
        EXPECT_FALSE(said_.contains("Sanitizer") || said_.contains("runtime error")) << said();
    }
}

} // namespace
} // namespace canterel
