// The playlist and controls windows dragged by the mouse on a scaled desktop, under a window
// manager (openbox, on an X server of the test's own) with real pointer events: a drag of the
// playlist's caption right after it was hidden and shown again, of its size grip and of the
// controls window's face moves the window with the pointer, at scale 1 and at 200 % set either
// by the toolkit's variable or by the X server's resources as a desktop writes them; the places
// left are the places the next start brings back.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "ui/WindowShapes.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// How the program is told the desktop's scale.
enum class ScaleBy { Nothing, Variable, ServerResources };

// The program's three windows of the group, by X window id.
struct Group {
    QString player, list, controls;
};

class ScaledDragTest : public test::ManagedDisplayTest {
protected:
    void SetUp() override {
        ManagedDisplayTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        display_.End();
        ASSERT_TRUE(display_.Start(QSize(1600, 1200))) << display_.Said().toStdString();
    }
    void TearDown() override {
        quit();
        ManagedDisplayTest::TearDown();
    }

    // The server's resources hold the 200 % desktop's font resolution or none at all; the
    // toolkit reads them when the program starts.
    void setServerResources(ScaleBy how) {
        ASSERT_TRUE(display_.SetResources(
            how == ScaleBy::ServerResources ? QStringLiteral("Xft.dpi:\t192\n") : QString()));
    }

    // Starts the program without a song and waits for the player, at the expected scale.
    void start(ScaleBy how, int scale) {
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
            environment.remove(QLatin1String(name));
        if (how == ScaleBy::Variable)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), {});
        ASSERT_TRUE(program_.waitForStarted());
        scale_ = scale;
        ASSERT_TRUE(WaitUntil([this] { return !group().player.isEmpty(); }, 60s))
            << "no player " << scale << " times its skin's size showed";
    }

    void quit() {
        if (program_.state() == QProcess::NotRunning) return;
        if (const QString player = group().player; !player.isEmpty()) {
            display_.Focus(player);
            display_.Key(QStringLiteral("alt+F4"));
        }
        if (!WaitUntil([this] { return program_.state() == QProcess::NotRunning; }, 60s)) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    // The player is the program's window of the player's skin size; the playlist the other
    // window titled with the program's name.
    Group group() const {
        Group found;
        QStringList named;
        for (const auto& [id, at] : display_.Windows(program_.processId())) {
            const QString name = display_.Name(id);
            if (name == QLatin1String("Controls")) found.controls = id;
            if (name != QLatin1String("Canterel")) continue;
            if (at.size() == playerSize_ * scale_) {
                found.player = id;
            } else {
                found.list = id;
            }
        }
        return found;
    }

    QRect place(const QString& id) const { return display_.Geometry(id).value_or(QRect()); }

    // A drag of the window `id` pressed at `at` (logical pixels in the window) by `by` (logical
    // pixels); whether it came to `expected` (device pixels, as the server has the window).
    bool drag(const QString& id, QPoint at, QPoint by, const QRect& expected) const {
        const QRect before = display_.SettledGeometry(id);
        return display_.Drag(program_.processId(), before.topLeft() + at * scale_, by * scale_,
                             [&] { return place(id) == expected; }, 60s);
    }

    QTemporaryDir temporary_;
    QProcess program_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
    int scale_ = 1;
};

// The moves are chosen so that no edge ends within snapping distance of another window's or of
// the screen's, at either scale: the window must stand exactly where the pointer took it.
TEST_F(ScaledDragTest, DockedWindowsFollowThePointerAndComeBackThereAtEveryScale) {
    const struct {
        const char* what;
        ScaleBy how;
        int scale;
    } cases[] = {
        {"scale 1", ScaleBy::Nothing, 1},
        {"QT_SCALE_FACTOR=2", ScaleBy::Variable, 2},
        {"Xft.dpi 192 in the server's resources", ScaleBy::ServerResources, 2},
    };
    const QPoint caption(40, 6), face(100, 8);
    ASSERT_TRUE(LoadRegionFromResource(111).contains(face)) << "a point of the controls' face";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ProgramEnvironment settings;
        setServerResources(c.how);
        ASSERT_NO_FATAL_FAILURE(start(c.how, c.scale));
        Group first;
        ASSERT_TRUE(WaitUntil([&] { return !(first = group()).list.isEmpty(); }, 60s))
            << "the playlist shows on a first start";
        const QRect list = display_.SettledGeometry(first.list);
        ASSERT_EQ(list.top(), place(first.player).bottom() + 1) << "under the player";
        // Hidden and shown again, as by Alt+L: the toolkit's record of the place may lag then.
        for (const bool shown : {false, true}) {
            display_.Focus(first.player);
            display_.Key(QStringLiteral("alt+l"));
            ASSERT_TRUE(WaitUntil([&] { return group().list.isEmpty() != shown; }, 60s)) << shown;
        }

        const QPoint move(-40, -30);
        const QRect moved = list.translated(move * c.scale);
        EXPECT_TRUE(drag(first.list, caption, move, moved))
            << "the caption's drag left the playlist at " << place(first.list).x() << ","
            << place(first.list).y() << " for " << moved.x() << "," << moved.y();

        const QPoint grow(20, 20);
        const QRect grown = moved.adjusted(0, 0, grow.x() * c.scale, grow.y() * c.scale);
        const QPoint grip(list.width() / c.scale - 10, list.height() / c.scale - 15);
        EXPECT_TRUE(drag(first.list, grip, grow, grown))
            << "the size grip's drag left the playlist " << place(first.list).width() << "x"
            << place(first.list).height() << " at " << place(first.list).x() << ","
            << place(first.list).y();

        display_.Focus(first.player);
        display_.Key(QStringLiteral("alt+c"));
        Group shown;
        ASSERT_TRUE(WaitUntil([&] { return !(shown = group()).controls.isEmpty(); }, 60s))
            << "Alt+C shows the controls window";
        const QRect controls = display_.SettledGeometry(shown.controls);
        const QPoint shift(-100, -60);
        const QRect shifted = controls.translated(shift * c.scale);
        EXPECT_TRUE(drag(shown.controls, face, shift, shifted))
            << "the controls window's drag left it at " << place(shown.controls).x() << ","
            << place(shown.controls).y() << " for " << shifted.x() << "," << shifted.y();

        const QRect leftList = place(first.list), leftControls = place(shown.controls);
        quit();
        ASSERT_NO_FATAL_FAILURE(start(c.how, c.scale));
        Group next;
        EXPECT_TRUE(WaitUntil(
            [&] {
                next = group();
                return !next.list.isEmpty() && !next.controls.isEmpty() &&
                       place(next.list) == leftList && place(next.controls) == leftControls;
            },
            60s))
            << "the next start brings the windows back where they were left: the playlist at "
            << place(next.list).x() << "," << place(next.list).y() << " "
            << place(next.list).width() << "x" << place(next.list).height() << ", the controls at "
            << place(next.controls).x() << "," << place(next.controls).y();
        quit();
    }
}

} // namespace
} // namespace canterel
