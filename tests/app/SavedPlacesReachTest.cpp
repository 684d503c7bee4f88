// The player, the playlist and the controls window started on a screen smaller than the one they
// were left on (a home screen's places on a laptop's 1280x800), on an X server of the test's own
// with openbox and with no window manager at all: places the user could not get at come onto the
// screen with the playlist and the controls window still docked to the player; places within
// reach, even partly past the screen's edge, are kept exactly.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "controls/MidiEq.h"
#include "platform/registry/RegistryStore.h"
#include "ui/WindowShapes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;
using test::ManagedDisplay;
using test::WaitUntil;

class SavedPlacesReachTest : public test::ManagedDisplayTest {
protected:
    static constexpr int Twips = 15;
    static constexpr QSize Laptop{1280, 800};
    static constexpr QSize ListSize{353, 229};

    // The program's three windows of the group, by X window id.
    struct Group {
        QString player, list, controls;
    };

    // Where the three windows were left, in pixels.
    struct Left {
        QPoint player, list, controls;
    };

    static constexpr struct {
        const char* what;
        ManagedDisplay::Manager manager;
    } Managers[] = {
        {"openbox", ManagedDisplay::Manager::Openbox},
        {"no window manager", ManagedDisplay::Manager::None},
    };

    void TearDown() override {
        stop();
        ManagedDisplayTest::TearDown();
    }

    // The settings file as the last run left it: the three windows shown where `left` says.
    void leave(const Left& left) const {
        const auto twips = [](QPoint at) {
            return QStringLiteral("%1,%2").arg(at.x() * Twips).arg(at.y() * Twips);
        };
        const QString settings =
            QStringLiteral("REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Orvane\\Canterel]\n"
                           "\"player position\"=\"%1,%2,%3,1,1\"\n"
                           "\"userlist position\"=\"%4,%5,%6\"\n"
                           "\"eq position\"=\"%7\"\n")
                .arg(twips(left.player))
                .arg(playerSize_.width() * Twips)
                .arg(playerSize_.height() * Twips)
                .arg(twips(left.list))
                .arg(ListSize.width() * Twips)
                .arg(ListSize.height() * Twips)
                .arg(twips(left.controls));
        ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
        QFile file(platform::HiveFilePath(platform::Hive::CurrentUser));
        const QByteArray bytes = settings.toLatin1();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    // A display of the laptop's size, managed as `manager` says, and the program started on it
    // with the three windows shown and settled where they stand.
    void start(ManagedDisplay::Manager manager) {
        display_.End();
        ASSERT_TRUE(display_.Start(Laptop, manager)) << display_.Said().toStdString();
        ASSERT_TRUE(display_.StartProgram(program_, {}, temporary_.path(),
                                          QProcess::ForwardedErrorChannel));
        ASSERT_TRUE(WaitUntil(
            [this] {
                const Group found = group();
                return !found.player.isEmpty() && !found.list.isEmpty() &&
                       !found.controls.isEmpty();
            },
            60s))
            << "the player, the playlist and the controls window did not show";
        for (const QString& id : {group().player, group().list, group().controls})
            display_.SettledGeometry(id);
    }

    // Ends the program as a log-out does; its places are of no concern here.
    void stop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.terminate();
        if (!program_.waitForFinished(60000)) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    // The player is the program's window of the player's skin size; the playlist the other
    // window titled with the program's name.
    Group group() const {
        Group found;
        for (const auto& [id, at] : display_.Windows(program_.processId())) {
            const QString name = display_.Name(id);
            if (name == QLatin1String("Controls")) found.controls = id;
            if (name != QLatin1String("Canterel")) continue;
            (at.size() == playerSize_ ? found.player : found.list) = id;
        }
        return found;
    }

    QRect place(const QString& id) const { return display_.Geometry(id).value_or(QRect()); }

    QTemporaryDir temporary_;
    QProcess program_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
};

// Left on a 1920x1080 screen at 1500,700: the playlist under the player, the controls beside it.
TEST_F(SavedPlacesReachTest, PlacesOffASmallerScreenComeOntoItDocked) {
    for (const auto& m : Managers) {
        SCOPED_TRACE(m.what);
        const test::ProgramEnvironment settings;
        const QPoint player(1500, 700);
        ASSERT_NO_FATAL_FAILURE(leave({player, player + QPoint(0, playerSize_.height()),
                                       player + QPoint(playerSize_.width(), 0)}));
        ASSERT_NO_FATAL_FAILURE(start(m.manager));
        const Group shown = group();
        const QRect screen(QPoint(0, 0), Laptop);
        const QRect at = place(shown.player), list = place(shown.list),
                    controls = place(shown.controls);
        const auto said = [&] {
            return QStringLiteral("the player at %1,%2, the playlist at %3,%4, the controls at %5,%6")
                .arg(at.x())
                .arg(at.y())
                .arg(list.x())
                .arg(list.y())
                .arg(controls.x())
                .arg(controls.y())
                .toStdString();
        };
        EXPECT_TRUE(screen.contains(at) && screen.contains(list) && screen.contains(controls))
            << "wholly on the screen: " << said();
        EXPECT_EQ(list.topLeft(), at.bottomLeft() + QPoint(0, 1)) << "docked under: " << said();
        EXPECT_EQ(controls.topLeft(), at.topRight() + QPoint(1, 0)) << "docked beside: " << said();
        EXPECT_EQ(QPoint(controls.right(), list.bottom()), screen.bottomRight())
            << "moved by as little as it takes: " << said();
        stop();
    }
}

// Left within reach on this screen, the player and the playlist partly past its right edge and
// the controls window left of the player: each where it was left.
TEST_F(SavedPlacesReachTest, PlacesWithinReachAreKeptExactly) {
    for (const auto& m : Managers) {
        SCOPED_TRACE(m.what);
        const test::ProgramEnvironment settings;
        const QPoint player(1100, 300);
        const Left left{player, player + QPoint(0, playerSize_.height()),
                        player - QPoint(MidiEq::DesignedSize.width(), 0)};
        ASSERT_NO_FATAL_FAILURE(leave(left));
        ASSERT_NO_FATAL_FAILURE(start(m.manager));
        const Group shown = group();
        EXPECT_EQ(place(shown.player), QRect(left.player, playerSize_));
        EXPECT_EQ(place(shown.list), QRect(left.list, ListSize));
        EXPECT_EQ(place(shown.controls), QRect(left.controls, MidiEq::DesignedSize));
        stop();
    }
}

} // namespace
} // namespace canterel
