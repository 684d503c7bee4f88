// The player, the playlist, the controls window and the karaoke window started on a screen smaller
// than the one they were left on (a home screen's places on a laptop's 1280x800, a 1366x768 or
// 1024x768 projector, a desktop scaled twice), on an X server of the test's own with openbox and
// with no window manager at all: places the user could not get at come onto the screen with the
// windows docked to the player still docked, and none of the windows brought in lands over the
// player; places within reach, even partly past the screen's edge, are kept exactly.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "controls/MidiEq.h"
#include "engine/SilentWav.h"
#include "platform/registry/RegistryStore.h"
#include "ui/WindowShapes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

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
    // The karaoke window's first size: 5640 twips wide, as high as the player and the playlist.
    static constexpr QSize KaraokeSize{376, 379};

    // The program's windows, by X window id.
    struct Group {
        QString player, list, controls, karaoke;
    };

    // Where the three windows were left, in pixels.
    struct Left {
        QPoint player, list, controls;
    };

    // How the program is started: on a screen of this size, at this scale (QT_SCALE_FACTOR, none
    // at 1), with a song whose lyrics bring the karaoke window up, or without.
    struct Start {
        QSize screen = Laptop;
        double scale = 1;
        bool song = false;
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

    // The settings file as the last run left it: the three windows shown where `left` says, and
    // the karaoke window's place when there is one.
    void leave(const Left& left, std::optional<QPoint> karaoke = std::nullopt) const {
        const auto twips = [](QPoint at) {
            return QStringLiteral("%1,%2").arg(at.x() * Twips).arg(at.y() * Twips);
        };
        QString settings =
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
        if (karaoke)
            settings += QStringLiteral("\"karaoke window position\"=\"%1,%2,%3\"\n")
                            .arg(twips(*karaoke))
                            .arg(KaraokeSize.width() * Twips)
                            .arg(KaraokeSize.height() * Twips);
        ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
        QFile file(platform::HiveFilePath(platform::Hive::CurrentUser));
        const QByteArray bytes = settings.toLatin1();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    // A display of the size `how` says, managed as `manager` says, and the program started on it
    // as `how` says, with the windows of the group (and the karaoke window with a song) shown and
    // settled where they stand.
    void start(ManagedDisplay::Manager manager) { start(manager, Start()); }
    void start(ManagedDisplay::Manager manager, const Start& how) {
        display_.End();
        ASSERT_TRUE(display_.Start(how.screen, manager)) << display_.Said().toStdString();
        QProcessEnvironment environment = display_.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary_.path());
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
            environment.remove(QLatin1String(name));
        if (how.scale != 1)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(how.scale));
        scale_ = how.scale;
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments;
        if (how.song) {
            ASSERT_NO_FATAL_FAILURE(writeSong());
            arguments << song_;
        }
        program_.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), arguments);
        ASSERT_TRUE(program_.waitForStarted());
        ASSERT_TRUE(WaitUntil(
            [&] {
                const Group found = group();
                return !found.player.isEmpty() && !found.list.isEmpty() &&
                       !found.controls.isEmpty() && (!how.song || !found.karaoke.isEmpty());
            },
            60s))
            << "the player, the playlist, the controls window"
            << (how.song ? " and the karaoke window" : "") << " did not show";
        const Group shown = group();
        for (const QString& id : {shown.player, shown.list, shown.controls, shown.karaoke})
            if (!id.isEmpty()) display_.SettledGeometry(id);
    }

    // A song of silence with a lyrics line every second beside it.
    void writeSong() {
        song_ = temporary_.filePath(QStringLiteral("venue.wav"));
        ASSERT_TRUE(test::WriteSilentWav(song_, 120, 1));
        QFile lyrics(temporary_.filePath(QStringLiteral("venue.lrc")));
        ASSERT_TRUE(lyrics.open(QIODevice::WriteOnly));
        for (int second = 1; second < 120; ++second)
            lyrics.write(QStringLiteral("[%1:%2.00]Line %3 at the venue\n")
                             .arg(second / 60, 2, 10, QChar(u'0'))
                             .arg(second % 60, 2, 10, QChar(u'0'))
                             .arg(second)
                             .toUtf8());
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

    // The player is the program's window of the player's skin size, scaled; the playlist the
    // other window titled with the program's name.
    Group group() const {
        const QSize player(std::lround(playerSize_.width() * scale_),
                           std::lround(playerSize_.height() * scale_));
        Group found;
        for (const auto& [id, at] : display_.Windows(program_.processId())) {
            const QString name = display_.Name(id);
            if (name == QLatin1String("Controls")) found.controls = id;
            if (name == QLatin1String("KaraokeWindow")) found.karaoke = id;
            if (name != QLatin1String("Canterel")) continue;
            const QSize off = at.size() - player;
            (std::abs(off.width()) <= 2 && std::abs(off.height()) <= 2 ? found.player
                                                                       : found.list) = id;
        }
        return found;
    }

    // Where the windows stand, for a failure's message.
    std::string said(const Group& shown) const {
        QString text;
        const std::pair<const char*, QString> windows[] = {{"player", shown.player},
                                                           {"playlist", shown.list},
                                                           {"controls", shown.controls},
                                                           {"karaoke", shown.karaoke}};
        for (const auto& [name, id] : windows) {
            if (id.isEmpty()) continue;
            const QRect at = place(id);
            text += QStringLiteral("%1 at %2,%3 %4x%5; ")
                        .arg(QLatin1String(name))
                        .arg(at.x())
                        .arg(at.y())
                        .arg(at.width())
                        .arg(at.height());
        }
        return text.toStdString();
    }

    QRect place(const QString& id) const { return display_.Geometry(id).value_or(QRect()); }

    QTemporaryDir temporary_;
    QString song_;
    QProcess program_;
    QSize playerSize_ = LoadRegionFromResource(109).boundingRect().size();
    double scale_ = 1;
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

// Left low on a 1080-line screen, started on a 1366x768 projector: the player's top 68 pixels on
// the screen, the playlist docked under it off the screen. The two come up as one, the player
// wholly on the screen; the controls window, within reach, stays where it was left.
TEST_F(SavedPlacesReachTest, ThePlaylistOffTheScreenComesUpDockedUnderThePlayerNotOverIt) {
    const Start projector{{1366, 768}};
    for (const auto& m : Managers) {
        SCOPED_TRACE(m.what);
        const test::ProgramEnvironment settings;
        const Left left{{300, 700}, {300, 850}, {900, 100}};
        ASSERT_NO_FATAL_FAILURE(leave(left));
        ASSERT_NO_FATAL_FAILURE(start(m.manager, projector));
        const Group shown = group();
        const QRect screen(QPoint(0, 0), projector.screen);
        const QRect at = place(shown.player), list = place(shown.list);
        EXPECT_TRUE(screen.contains(at)) << "the player wholly on the screen: " << said(shown);
        EXPECT_TRUE(screen.contains(list)) << said(shown);
        EXPECT_EQ(list.topLeft(), at.bottomLeft() + QPoint(0, 1))
            << "the playlist docked under the player: " << said(shown);
        EXPECT_FALSE(list.intersects(at)) << "the playlist over the player: " << said(shown);
        EXPECT_EQ(place(shown.controls), QRect(left.controls, MidiEq::DesignedSize)) << said(shown);
        stop();
    }
}

// Left on a 1920x1080 screen at scale 1, the playlist docked under the player low at the right
// and the controls window alone above them; started on the same screen at scale 2, where the
// player and the playlist are out of reach and the controls window too. The controls window
// comes on clear of the player and the playlist.
TEST_F(SavedPlacesReachTest, AtScaleTwoTheControlsWindowComesOnClearOfThePlayer) {
    const Start scaled{{1920, 1080}, 2};
    const test::ProgramEnvironment settings;
    ASSERT_NO_FATAL_FAILURE(leave({{1440, 640}, {1440, 790}, {1500, 80}}));
    ASSERT_NO_FATAL_FAILURE(start(ManagedDisplay::Manager::Openbox, scaled));
    const Group shown = group();
    const QRect screen(QPoint(0, 0), scaled.screen);
    const QRect at = place(shown.player), list = place(shown.list),
                controls = place(shown.controls);
    for (const QRect& window : {at, list, controls})
        EXPECT_TRUE(screen.contains(window)) << "wholly on the screen: " << said(shown);
    EXPECT_EQ(list.topLeft(), at.bottomLeft() + QPoint(0, 1)) << "docked under: " << said(shown);
    EXPECT_FALSE(controls.intersects(at)) << "the controls window over the player: " << said(shown);
    EXPECT_FALSE(controls.intersects(list))
        << "the controls window over the playlist: " << said(shown);
}

// Left on a 1920x1080 screen with the karaoke window in the middle, the player and the playlist
// low at the right and the controls window alone above them; started with a song on a 1024x768
// screen, where the karaoke window is within reach and stays, and the others come on clear of it:
// none of the four windows covers the player.
TEST_F(SavedPlacesReachTest, OnASmallScreenNoWindowCoversThePlayerTheKaraokeWindowNeither) {
    const Start small{{1024, 768}, 1, true};
    for (const auto& m : Managers) {
        SCOPED_TRACE(m.what);
        const test::ProgramEnvironment settings;
        const QPoint karaoke(595, 465);
        ASSERT_NO_FATAL_FAILURE(leave({{1440, 640}, {1440, 790}, {1500, 80}}, karaoke));
        ASSERT_NO_FATAL_FAILURE(start(m.manager, small));
        const Group shown = group();
        const QRect screen(QPoint(0, 0), small.screen);
        const QRect at = place(shown.player);
        EXPECT_TRUE(screen.contains(at)) << "the player wholly on the screen: " << said(shown);
        const std::pair<const char*, QString> others[] = {{"the playlist", shown.list},
                                                          {"the controls window", shown.controls},
                                                          {"the karaoke window", shown.karaoke}};
        for (const auto& [name, id] : others)
            EXPECT_FALSE(place(id).intersects(at)) << name << " over the player: " << said(shown);
        EXPECT_EQ(place(shown.karaoke), QRect(karaoke, KaraokeSize))
            << "the karaoke window within reach stays: " << said(shown);
        stop();
    }
}

} // namespace
} // namespace canterel
