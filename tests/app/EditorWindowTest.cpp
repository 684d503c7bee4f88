// The lyrics editor in the real program under a window manager (openbox, on an X server of the
// test's own), driven with real keys and clicks: its first place covers none of the player's
// buttons, on a large and a small screen and at 200 %, so a click on the player's close button
// reaches the player; and the close of the editor or of the program with typed work asks first,
// Escape (No) keeping everything open.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "engine/SilentWav.h"
#include "ui/WindowShapes.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// The player's close button and its other controls a click acts on, in the player's pixels: the
// skin buttons, the three caption buttons and the two sliders.
const QRect CloseButton(333, 6, 11, 10);
std::vector<QRect> PlayerControls() {
    std::vector<QRect> controls;
    for (int id = 1; id <= 15; ++id)
        controls.push_back(LoadRegionFromResource(120 + id).boundingRect());
    for (const QRect& control : {QRect(304, 6, 11, 10), QRect(319, 6, 11, 10), CloseButton,
                                 QRect(7, 98, 207, 9), QRect(183, 132, 83, 9)})
        controls.push_back(control);
    return controls;
}

class EditorWindowTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        song_ = songs_.filePath(QStringLiteral("evening.wav"));
        ASSERT_TRUE(test::WriteSilentWav(song_, 120));
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        ManagedDisplayTest::TearDown();
    }

    // Starts the program with a song on a screen of `screen` device pixels at `scale`, with
    // fresh settings, and waits for the player.
    void start(QSize screen, int scale) {
        display_.End();
        ASSERT_TRUE(display_.Start(screen)) << display_.Said().toStdString();
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
            environment.remove(QLatin1String(name));
        if (scale != 1)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), {song_});
        ASSERT_TRUE(program_.waitForStarted());
        scale_ = scale;
        ASSERT_TRUE(WaitUntil([this] { return !player().isEmpty() && !karaoke().isEmpty(); }, 60s))
            << "the player and the karaoke window did not show";
        player_ = display_.SettledGeometry(player());
    }

    // Ctrl+E on the player opens the editor; its frame once the manager has placed it.
    QRect openEditor() {
        display_.Focus(player());
        display_.Key(QStringLiteral("ctrl+e"));
        EXPECT_TRUE(WaitUntil([this] { return !editor().isEmpty(); }, 60s))
            << "Ctrl+E opens the editor";
        if (editor().isEmpty()) return {};
        display_.SettledGeometry(editor());
        QRect last;
        int same = 0;
        WaitUntil(
            [&] {
                QThread::msleep(200);
                const QRect now = frame(editor());
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 2;
            },
            30s);
        return last;
    }

    // The window's frame as the server has it: the window's own place on the screen (xdotool's
    // counts a framed window's offset in its frame twice) with the manager's frame around it.
    QRect frame(const QString& id) const {
        std::map<QString, int> values;
        for (const QString& line :
             display_.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                 .split(u'\n', Qt::SkipEmptyParts)) {
            const QString name = line.section(u':', 0, 0).trimmed();
            values[name] = line.section(u':', 1).trimmed().toInt();
        }
        const QRect client(values[QStringLiteral("Absolute upper-left X")],
                           values[QStringLiteral("Absolute upper-left Y")],
                           values[QStringLiteral("Width")], values[QStringLiteral("Height")]);
        const QString extents =
            display_.Run(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
        const QStringList numbers = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        if (numbers.size() != 4) return client;
        return client.adjusted(-numbers[0].trimmed().toInt(), -numbers[2].trimmed().toInt(),
                               numbers[1].trimmed().toInt(), numbers[3].trimmed().toInt());
    }

    QString named(const QString& name, bool playerSized) const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.Name(id) == name && (!playerSized || at.size() == playerSize_ * scale_))
                return id;
        return {};
    }
    QString player() const { return named(QStringLiteral("Canterel"), true); }
    QString editor() const { return named(QStringLiteral("Karaoke editor"), false); }
    QString karaoke() const { return named(QStringLiteral("KaraokeWindow"), false); }
    // The box that asks before the work goes.
    QString question() const {
        for (const auto& [id, at] : display_.Windows(program_.processId()))
            if (display_.IsDialog(id) && display_.Name(id) == QLatin1String("Canterel")) return id;
        return {};
    }

    // A point of the player, in its own pixels, on the screen.
    QPoint onPlayer(QPoint at) const { return player_.topLeft() + at * scale_; }
    QRect onPlayer(const QRect& r) const { return QRect(onPlayer(r.topLeft()), r.size() * scale_); }

    bool ended() const { return program_.state() == QProcess::NotRunning; }

    QTemporaryDir temporary_, songs_;
    QString song_;
    QProcess program_;
    QRect player_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
    int scale_ = 1;
};

// Openbox would put a window it is left to place where there is most room, over the player's
// title bar on a 1920x1080 screen: a click on its close button then added a row to the editor.
// The windows of a first start stand on the screen, on a small one (960x540 at 200 %) too, and
// the editor finds its place there clear of the player's buttons.
TEST_F(EditorWindowTest, TheFirstPlaceCoversNoneOfThePlayersButtons) {
    const struct {
        const char* screen;
        QSize size;
        int scale;
    } cases[] = {
        {"1920x1080", QSize(1920, 1080), 1},
        {"1280x720", QSize(1280, 720), 1},
        {"3840x2160 at 200 %", QSize(3840, 2160), 2},
        {"1920x1080 at 200 %", QSize(1920, 1080), 2},
    };
    const auto at = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const test::ProgramEnvironment settings;
        ASSERT_NO_FATAL_FAILURE(start(c.size, c.scale));
        // The player, the playlist and the karaoke window of the first start.
        std::map<QString, QRect> shown;
        EXPECT_TRUE(WaitUntil(
            [&] { return (shown = display_.Windows(program_.processId())).size() >= 3; }, 60s))
            << "the playlist shows";
        for (const auto& [id, place] : shown)
            EXPECT_TRUE(QRect(QPoint(), c.size).contains(frame(id)))
                << display_.Name(id).toStdString() << " at " << at(frame(id));
        const QRect editorFrame = openEditor();
        ASSERT_FALSE(editorFrame.isNull());
        SCOPED_TRACE("the editor at " + at(editorFrame) + ", the player at " + at(player_));
        EXPECT_TRUE(QRect(QPoint(), c.size).contains(editorFrame)) << "on the screen";
        for (const QRect& control : PlayerControls())
            EXPECT_FALSE(editorFrame.intersects(onPlayer(control)))
                << "over " << at(onPlayer(control));
        // Nothing was changed: the click on the player's close button ends the program.
        display_.Click(onPlayer(CloseButton.center()));
        EXPECT_TRUE(WaitUntil([this] { return ended(); }, 60s)) << "the click reached the player";
        EXPECT_TRUE(question().isEmpty());
        if (!ended()) {
            program_.kill();
            program_.waitForFinished();
        }
    }
}

// Text typed into the editor is not lost by Alt+F4 on it, by the player's close button or by
// Alt+F4 on the player without a question; Escape, and Enter (No is the default), leave the
// windows and the text as they were, Y (Yes) lets them go.
TEST_F(EditorWindowTest, ClosingWithTypedWorkAsksFirst) {
    const test::ProgramEnvironment settings;
    ASSERT_NO_FATAL_FAILURE(start(QSize(1920, 1080), 1));
    const QRect editorFrame = openEditor();
    ASSERT_FALSE(editorFrame.isNull());
    const QString editorId = editor();
    // The free-text box fills the right of the editor.
    display_.Click(
        QPoint(editorFrame.left() + editorFrame.width() * 3 / 4, editorFrame.center().y()));
    display_.Xdotool({QStringLiteral("type"), QStringLiteral("la la")});

    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"Alt+F4 on the editor",
         [&] {
             display_.Focus(editorId);
             display_.Key(QStringLiteral("alt+F4"));
         }},
        {"the player's close button", [&] { display_.Click(onPlayer(CloseButton.center())); }},
        {"Alt+F4 on the player",
         [&] {
             display_.Focus(player());
             display_.Key(QStringLiteral("alt+F4"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        way.close();
        QString box;
        ASSERT_TRUE(WaitUntil([&] { return !(box = question()).isEmpty(); }, 60s)) << "a question";
        display_.Focus(box);
        display_.Key(QStringLiteral("Escape"));
        EXPECT_TRUE(WaitUntil([&] { return question().isEmpty(); }, 60s)) << "No closes the box";
        EXPECT_FALSE(ended());
        EXPECT_EQ(editor(), editorId) << "and keeps the editor";
        // Looked for again while the X tools, held back on a busy machine, miss it.
        EXPECT_TRUE(WaitUntil([this] { return !player().isEmpty(); }, 60s)) << "and the player";
    }
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "y" : "Return");
        display_.Focus(player());
        display_.Key(QStringLiteral("alt+F4"));
        QString box;
        ASSERT_TRUE(WaitUntil([&] { return !(box = question()).isEmpty(); }, 60s));
        display_.Focus(box);
        display_.Key(yes ? QStringLiteral("y") : QStringLiteral("Return"));
        EXPECT_TRUE(WaitUntil([&] { return question().isEmpty(); }, 60s)) << "the box closes";
        if (yes) break;
        EXPECT_FALSE(ended()) << "Return is No";
        EXPECT_EQ(editor(), editorId);
    }
    EXPECT_TRUE(WaitUntil([this] { return ended(); }, 60s)) << "Yes ends the program";
}

} // namespace
} // namespace canterel
