// The karaoke window's keys, mouse, skin pieces and full screen.
#include "display/Lyric.h"

#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "ui/RecordingDialogs.h"
#include "core/Registry.h"
#include "ui/WindowZOrder.h"
#include "settings/ThemeClass.h"
#include "display/CDG.h"
#include "display/DialogsAbove.h"
#include "display/KaraokeBounds.h"
#include "display/LyricWindowPosition.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "dialogs/LyricOptions.h"
#include "editor/Details.h"
#include "player/MENUS.h"
#include "player/OnTopWindows.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// The settings hold colours packed by Rgb, while image pixels are QRgb, so a test that looks at
// pixels must pass this through WinRgb first.
constexpr qint32 InputBack = Rgb(10, 200, 30);

// Each test gets a plain one-colour background and a font size that fitting does not touch. What a
// key, click or drag changes is then read back from the window, the settings, the globals or the
// stored values.
class LyricInputTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A fatal assertion in the base's SetUp only returns from that function, so it is checked
        // here before Theme is used.
        if (HasFatalFailure()) return;
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(InputBack);
        Theme->SetLyricsFitFont(false);
        // Called without a list before each test, so that the two made-up monitors of
        // FullScreenOnTheChosenMonitor are not what a later test works with.
        BuildMonitorList();
    }
    // The windows store their places as they unload: those are cleared after the base's reset.
    void TearDown() override {
        // The call is a switch: without the test of FullScreen it would enter full screen here. It
        // comes first, while the windows are still loaded.
        if (FullScreen) ToggleFullScreen();
        ProgramFixture::TearDown();
        for (const QString name : {"karaoke window position", "player position", "userlist position"})
            SetRegValue(ProgramKey, name, QString());
    }

    // Shows the window before placing it, then calls ResizeMe so that everything laid out by size
    // matches the new place. A second call in one test may meet a window that is still loaded and
    // just moves it. Many expected values below come from the default place, such as x 40 and
    // width 400.
    Lyric& window(QRect place = QRect(40, 60, 400, 300)) {
        Lyric& lyric = form<Lyric>();
        lyric.show();
        lyric.setGeometry(place);
        lyric.ResizeMe();
        return lyric;
    }

    // Sends a press and a release straight to the widget. Keypad keys differ from those of the
    // main keyboard only by Qt::KeypadModifier, so tests of the keypad must pass it.
    static void key(QWidget& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&w, k, m);
    }
};

// One press matches two rows of the key table, the one for K and the one for Ctrl+K, and both must
// run, in that order.
TEST_F(LyricInputTest, CtrlKActsTwice) {
    Lyric& lyric = window();
    key(lyric, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.messageCount(), 1) << "the K row: no song, so the no-media message";
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("DetailsNoMedia")));
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Information);
    EXPECT_FALSE(LyricWindowShown) << "the Ctrl+K row: the window closes";
    // No event loop runs inside a test, so the deferred deletion of the closed window is carried
    // out by hand. The reference lyric must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Lyric>());
}

TEST_F(LyricInputTest, PlainKOnlyShowsTheMessage) {
    Lyric& lyric = window();
    key(lyric, Qt::Key_K);
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_TRUE(LyricWindowShown);
}

// MidiMode stands for an open song, which sends the K row to the details dialog instead of the
// message.
TEST_F(LyricInputTest, WithASongCtrlKShowsTheDetailsAndClosesTheWindow) {
    MidiMode = true;
    key(window(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.messageCount(), 0);
    ASSERT_TRUE(isLoaded<Details>());
    EXPECT_TRUE(form<Details>().isVisible());
    // The dialog must not block: the key handler has to go on to the Ctrl+K row, which closes the
    // karaoke window.
    EXPECT_FALSE(form<Details>().isModal());
    EXPECT_FALSE(LyricWindowShown);
}

// IsRecording chooses what R does. Set, it is cleared without a message; clear, R tries to arm a
// recording, which ends in a message here. The count of 1 after both presses proves that the first
// was silent, and the second shows that Shift does not keep R from acting.
TEST_F(LyricInputTest, RStopsARecordingOrArmsOne) {
    MidiMode = true;
    Lyric& lyric = window();
    IsRecording = true;
    key(lyric, Qt::Key_R);
    EXPECT_FALSE(IsRecording);
    key(lyric, Qt::Key_R, Qt::ShiftModifier); // the microphone is off: arming says so
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("SwitchMicrophone")));
    EXPECT_FALSE(IsRecording);
}

TEST_F(LyricInputTest, KeypadSizeKeys) {
    struct Case {
        qint16 before;
        Qt::Key key;
        qint16 after;
    };
    // The step is 2 points. Minus works from 12 upwards, so 12 gives 10 but 11 stays 11. Plus has
    // no stop in the tried range: 71, 72 and 100 all grow.
    const Case cases[] = {{12, Qt::Key_Minus, 10}, {11, Qt::Key_Minus, 11}, {20, Qt::Key_Minus, 18},
                          {20, Qt::Key_Plus, 22},  {71, Qt::Key_Plus, 73},  {72, Qt::Key_Plus, 74},
                          {100, Qt::Key_Plus, 102}};
    Lyric& lyric = window();
    for (const Case& c : cases) {
        // Both the stored size and the live font are set, so no case depends on where the one
        // before it ended.
        Theme->StoreLyricsFontSize(c.before);
        KaraokeFont.setPointSize(c.before);
        key(lyric, c.key, Qt::KeypadModifier);
        EXPECT_EQ(Theme->LyricsFontSize(), c.after) << c.before;
        EXPECT_EQ(KaraokeFont.pointSize(), c.after) << c.before;
    }
    // Without the keypad modifier nothing may change, so the size is still the 102 left by the
    // last case.
    key(lyric, Qt::Key_Minus); // the minus of the main keyboard is not in the table
    EXPECT_EQ(Theme->LyricsFontSize(), 102);
}

// A repaint takes the colours from the settings again: a colour changed without one shows
// that the key repainted.
TEST_F(LyricInputTest, KeypadMinusBelowTwelveStillRepaints) {
    Lyric& lyric = window();
    Theme->StoreLyricsFontSize(11);
    Theme->SetLyricsColor(Rgb(1, 2, 3));
    // If the window already held this colour, the last check would pass without a repaint, so the
    // difference is made sure of first.
    ASSERT_NE(lyric.Colors().Text, Rgb(1, 2, 3));
    key(lyric, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Theme->LyricsFontSize(), 11);
    EXPECT_EQ(lyric.Colors().Text, Rgb(1, 2, 3));
}

// The modifiers are compared as a whole: Alt with Shift added does not count as Alt.
TEST_F(LyricInputTest, FitTextKeyNeedsExactlyAlt) {
    Lyric& lyric = window();
    Theme->StoreLyricsFontSize(30);
    key(lyric, Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Theme->LyricsFitFont());
    key(lyric, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(Theme->LyricsFitFont());
    // 44 plays the part of a fitted size. Switching fitting off must replace it with the stored
    // 30, not leave the font as fitting had it.
    KaraokeFont.setPointSize(44);
    key(lyric, Qt::Key_F, Qt::AltModifier);
    EXPECT_FALSE(Theme->LyricsFitFont());
    EXPECT_EQ(KaraokeFont.pointSize(), 30) << "fitting off gives the preferred size back";
}

// F9 adds 0.1 and F10 takes 0.1 away, with or without Shift on F9. From 0 the presses give 0.1,
// 0.2 and then 0.2 - 3 * 0.1 = -0.1, so the offset may go below zero.
TEST_F(LyricInputTest, F9AndF10StepTheOffset) {
    Lyric& lyric = window();
    key(lyric, Qt::Key_F9);
    EXPECT_DOUBLE_EQ(Theme->LyricsOffset(), 0.1);
    key(lyric, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(Theme->LyricsOffset(), 0.2);
    for (int i = 0; i < 3; ++i)
        key(lyric, Qt::Key_F10);
    EXPECT_DOUBLE_EQ(Theme->LyricsOffset(), -0.1);
}

// The pieces must meet without gaps. The top row is 25 + 355 + 20 = 400 wide, the bottom row 15 +
// 370 + 15 = 400, and the bottom row ends at 283 + 17 = 300. Piece 1 lies over piece 0, which is
// why it is not part of the sum.
TEST_F(LyricInputTest, SkinPiecesOfA400By300Window) {
    Lyric& lyric = window();
    EXPECT_FALSE(lyric.BordersHidden());
    EXPECT_EQ(lyric.BRD(2), QRect(0, 0, 25, 20));
    EXPECT_EQ(lyric.BRD(0), QRect(25, 0, 355, 20)); // x 25 to 380
    EXPECT_EQ(lyric.BRD(1).topLeft(), QPoint(167, 0));
    EXPECT_EQ(lyric.BRD(4), QRect(380, 0, 20, 20));
    EXPECT_EQ(lyric.BRD(5), QRect(0, 283, 15, 17));
    EXPECT_EQ(lyric.BRD(3), QRect(15, 283, 370, 17)); // x 15 to 385
    EXPECT_EQ(lyric.Sizer(), QRect(385, 283, 15, 17));
    EXPECT_FALSE(lyric.mask().contains(QPoint(0, 0))) << "the skin's cut corners";

    // Hiding the borders also opens the mask to the full rectangle. Showing them again changes the
    // flag but not the mask, so code that needs the cut corners back has to call SetBackground as
    // well.
    lyric.LyricBorders(true);
    EXPECT_TRUE(lyric.BordersHidden());
    EXPECT_EQ(lyric.mask(), QRegion(0, 0, 400, 300));
    lyric.LyricBorders(false);
    EXPECT_FALSE(lyric.BordersHidden());
    EXPECT_EQ(lyric.mask(), QRegion(0, 0, 400, 300)) << "corners come back with a rebuild only";
    lyric.SetBackground(true, true);
    EXPECT_FALSE(lyric.mask().contains(QPoint(0, 0)));
}

// The rows looked at follow from the piece sizes: y 5 is inside the top bar (0 to 19), y 295
// inside the bottom one (283 to 299), and y 150 is between them. The mask 0xffffff drops the alpha
// byte before comparing.
TEST_F(LyricInputTest, TheSkinIsPaintedInTheBars) {
    Lyric& lyric = window();
    const QImage shot = lyric.grab().toImage();
    const QRgb back = WinRgb(InputBack) & 0xffffff;
    EXPECT_NE(shot.pixel(200, 5) & 0xffffff, back);
    EXPECT_NE(shot.pixel(200, 295) & 0xffffff, back);
    EXPECT_EQ(shot.pixel(200, 150) & 0xffffff, back);
}

// The player and playlist stand somewhere, the karaoke window elsewhere; full screen and back
// puts all three where they were and takes the karaoke window off the top.
TEST_F(LyricInputTest, FullScreenRoundTripRestoresPlacesAndOnTop) {
    // These places are set before full screen is entered, because they are the ones that leaving
    // it must bring back.
    form<Player>().move(500, 40);
    form<UserList>().setGeometry(500, 200, 300, 200);
    Lyric& lyric = window();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    key(lyric, Qt::Key_Escape);
    EXPECT_FALSE(FullScreen) << "Esc does nothing in a window";
    key(lyric, Qt::Key_F5);
    ASSERT_TRUE(FullScreen);
    EXPECT_TRUE(FullScreenIsLyric);
    EXPECT_EQ(lyric.geometry(), screen);
    EXPECT_TRUE(lyric.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(lyric.BordersHidden());
    EXPECT_EQ(lyric.mask(), QRegion(lyric.rect()));
    // Proves that leaving uses the place noted on entry: the player must return to 500, 40 and not
    // stay at 10, 10.
    form<Player>().move(10, 10); // moved by the user while in full screen

    key(lyric, Qt::Key_Escape);
    EXPECT_FALSE(FullScreen);
    EXPECT_EQ(lyric.geometry(), QRect(40, 60, 400, 300));
    EXPECT_EQ(form<Player>().pos(), QPoint(500, 40));
    EXPECT_EQ(form<UserList>().geometry(), QRect(500, 200, 300, 200));
    EXPECT_FALSE(lyric.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form<Player>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(lyric.BordersHidden());

    // The second round trip runs with the "on top" setting on. The two F5 presses enter and leave;
    // afterwards the player is on top because of the setting, while the karaoke window comes off
    // the top all the same.
    FollowOnTop(*Theme);
    Theme->SetOnTop(true);
    key(lyric, Qt::Key_F5);
    key(lyric, Qt::Key_F5);
    EXPECT_FALSE(FullScreen);
    EXPECT_TRUE(form<Player>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(lyric.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(LyricInputTest, LeavingFullScreenTakesTheOpenDialogsOffTheTop) {
    Lyric& lyric = window();
    key(lyric, Qt::Key_F5);
    LyricOptions& options = form<LyricOptions>();
    // The flag is set directly and not through LiftDialogsAboveKaraoke, so leaving full screen
    // must also clear it on a dialog that was not lifted by that function.
    SetWindowZOrder(&options, true); // as it shows itself over the full-screen window
    key(lyric, Qt::Key_Escape);
    EXPECT_FALSE(options.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A song's open lifts the open dialogs above the karaoke window it brings up; over the full
// screen they are kept on top until it ends, and a dialog on top on its own account stays so.
TEST_F(LyricInputTest, DialogsLiftedOverTheFullScreenGoBackAfterIt) {
    Lyric& lyric = window();
    // Three kinds of dialog: one to be lifted, one already on top by its own wish, and one that is
    // never shown. After the full screen only the first may lose the flag, so the lifting has to
    // tell the first two apart although both carry it in between.
    QDialog plain, onTop, closed;
    SetWindowZOrder(&onTop, true);
    for (QDialog* dialog : {&plain, &onTop}) dialog->show();
    LiftDialogsAboveKaraoke();
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "in a window";

    key(lyric, Qt::Key_F5);
    LiftDialogsAboveKaraoke();
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(closed.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "not shown";
    key(lyric, Qt::Key_Escape);
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The karaoke details dialog opened over the full screen is on top until it ends; with the
// "on top" setting it stays so.
TEST_F(LyricInputTest, TheDetailsOpenedOverTheFullScreenAreOnTopUntilItEnds) {
    MidiMode = true; // a song is open
    // The setting makes no difference while the full screen lasts; it decides only what is left of
    // the flag afterwards.
    for (const bool settingOnTop : {false, true}) {
        SCOPED_TRACE(settingOnTop);
        Theme->SetOnTop(settingOnTop);
        Lyric& lyric = window();
        key(lyric, Qt::Key_F5);
        key(lyric, Qt::Key_K);
        ASSERT_TRUE(isLoaded<Details>());
        EXPECT_TRUE(form<Details>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        key(lyric, Qt::Key_Escape);
        EXPECT_EQ(form<Details>().windowFlags().testFlag(Qt::WindowStaysOnTopHint), settingOnTop);
        // The dialog is unloaded so that the next round opens a new one under the other setting,
        // not one that still carries the flags of this round.
        unload<Details>();
    }
}

TEST_F(LyricInputTest, TheIndicatorsStand30PixelsDownInAWindowAnd10InFullScreen) {
    Lyric& lyric = window();
    const auto tops = [&lyric] {
        return std::pair{lyric.pRec()->y(), lyric.pVocal()->y()};
    };
    EXPECT_EQ(tops(), std::pair(30, 30));
    // The right edge of the indicator keeps 10 pixels from the window's edge, whatever the
    // indicator's own width is.
    EXPECT_EQ(lyric.pRec()->x(), 400 - lyric.pRec()->width() - 10);
    key(lyric, Qt::Key_F5);
    EXPECT_EQ(tops(), std::pair(10, 10));
    lyric.ResizeMe();
    EXPECT_EQ(tops(), std::pair(10, 10)) << "the details dialog's redraw keeps them";
    key(lyric, Qt::Key_Escape);
    EXPECT_EQ(tops(), std::pair(30, 30));
    // Moves one indicator away on purpose: ResizeMe has to place it again, not just leave it where
    // it stands.
    lyric.pRec()->move(0, 0);
    lyric.ResizeMe();
    EXPECT_EQ(tops(), std::pair(30, 30));
}

// The place kept for the next song and the next start is the one the window was moved to.
TEST_F(LyricInputTest, TheKeptPlaceIsWhereTheWindowWasMovedTo) {
    // KaraokeBounds and the stored text count 15 units to a pixel, so x 140 is kept as 2100 and
    // width 400 as 6000. Each move updates KaraokeBounds at once, and the unload writes the last
    // place as "2250,1425,6000,4500".
    Lyric& lyric = window();
    lyric.move(140, 90);
    EXPECT_EQ(KaraokeBounds.Left, 140 * 15);
    EXPECT_EQ(KaraokeBounds.Top, 90 * 15);
    EXPECT_EQ(KaraokeBounds.Width, 400 * 15);
    lyric.move(150, 95);
    SetRegValue(ProgramKey, QStringLiteral("player position"), QStringLiteral("0,0")); // not a first run
    unload<Lyric>();
    EXPECT_EQ(GetRegString(ProgramKey, KaraokePositionValue),
              QStringLiteral("%1,%2,%3,%4").arg(150 * 15).arg(95 * 15).arg(400 * 15).arg(300 * 15));
    // Emptied so that the values checked below can only come from the stored text, read when the
    // new window loads.
    KaraokeBounds = {};
    Lyric& again = form<Lyric>();
    EXPECT_EQ(again.geometry(), QRect(150, 95, 400, 300));
    // Loaded hidden, as at start: the first song's open puts it at the kept place.
    EXPECT_EQ(KaraokeBounds.Left, 150 * 15);
    EXPECT_EQ(KaraokeBounds.Top, 95 * 15);
    EXPECT_EQ(KaraokeBounds.Height, 300 * 15);
}

// Where the window system has no move loop (no window manager), the karaoke windows follow the
// pointer themselves: the top bar moves them, the grip sizes them, and the place is kept.
TEST_F(LyricInputTest, BothKaraokeWindowsFollowThePointerByTheirBarAndGrip) {
    // Sends the event directly, without the window system. On a release the set of held buttons is
    // empty, as Qt reports the buttons held after the event.
    const auto mouse = [](QWidget& w, QEvent::Type type, QPoint local, QPoint global) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    const auto drag = [&](QWidget& w, QPoint at, QPoint by) {
        // Taken once, before the press: the window moves during the drag, so w.pos() would give
        // another start later. For the same reason the local points sent below do not follow the
        // window, and only the global ones describe the pointer's true path.
        const QPoint global = w.pos() + at;
        mouse(w, QEvent::MouseButtonPress, at, global);
        mouse(w, QEvent::MouseMove, at + by / 2, global + by / 2);
        mouse(w, QEvent::MouseMove, at + by, global + by);
        mouse(w, QEvent::MouseButtonRelease, at + by, global + by);
    };
    window();
    CDG& cdg = form<CDG>();
    cdg.show();
    // The same place as the lyric window's default, so one set of expected numbers serves both
    // windows.
    cdg.setGeometry(40, 60, 400, 300);
    for (QWidget* w : {static_cast<QWidget*>(&form<Lyric>()), static_cast<QWidget*>(&cdg)}) {
        const std::string name = w->metaObject()->className();
        // The point 60, 8 is in the top bar. The window goes from 40, 60 to 40 + 30 = 70 and 60 +
        // 20 = 80 at an unchanged size.
        drag(*w, QPoint(60, 8), QPoint(30, 20));
        EXPECT_EQ(w->geometry(), QRect(70, 80, 400, 300)) << name;
        EXPECT_EQ(KaraokeBounds.Left, 70 * 15) << name;
        EXPECT_EQ(KaraokeBounds.Top, 80 * 15) << name;
        // The point 393, 293 is inside the grip, which starts at 385, 283. The corner follows the
        // pointer while the place stays: 400 + 40 = 440 and 300 + 30 = 330.
        drag(*w, QPoint(393, 293), QPoint(40, 30));
        EXPECT_EQ(w->geometry(), QRect(70, 80, 440, 330)) << name;
        EXPECT_EQ(KaraokeBounds.Width, 440 * 15) << name;
        drag(*w, QPoint(200, 150), QPoint(30, 20));
        EXPECT_EQ(w->pos(), QPoint(70, 80)) << name << ": the picture does not drag the window";
    }
}

// While a CD+G song is open the CD+G window is the karaoke window the user moves.
TEST_F(LyricInputTest, TheKeptPlaceIsTheCdgWindowsWhileItIsInUse) {
    // Both windows keep their place in the same KaraokeBounds. The lyric window still stands at
    // 40, 60, yet its unload must write the CD+G window's place, "4650,3300,4800,4200".
    window();
    CDG& cdg = form<CDG>();
    cdg.show();
    cdg.setGeometry(300, 200, 320, 280);
    cdg.move(310, 220);
    unload<Lyric>();
    EXPECT_EQ(GetRegString(ProgramKey, KaraokePositionValue),
              QStringLiteral("%1,%2,%3,%4").arg(310 * 15).arg(220 * 15).arg(320 * 15).arg(280 * 15));
}

// In full screen a single click brings the player up, and a double click contains single ones. It
// must still end the full screen.
TEST_F(LyricInputTest, DoubleClickSwitchesFullScreen) {
    Lyric& lyric = window();
    QTest::mouseDClick(&lyric, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_TRUE(FullScreen);
    QTest::mouseDClick(&lyric, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_FALSE(FullScreen);
}

TEST_F(LyricInputTest, FullScreenOnTheChosenMonitor) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column inside the rectangle, so one more is the first column of a
    // monitor that joins on without a gap.
    const QRect second(primary.right() + 1, 0, 1280, 1024);
    BuildMonitorList({{primary, true}, {second, false}});
    const struct {
        const char* monitor;
        QRect area;
        bool flagsKept;
    } cases[] = {{"Monitor 2  (1280x1024)", second, false},
                 {"Monitor 7  (1024x768)", primary, false}, // detached since: the primary
                 {"Monitor 1 (primary)", primary, true}};
    Lyric& lyric = window();
    // The last field is the expected FullScreenIsLyric. It is true only when the primary monitor
    // is chosen by its own name; falling back to the primary gives the same area but leaves it
    // false.
    for (const auto& c : cases) {
        Theme->SetMonitor(QString::fromLatin1(c.monitor));
        ToggleFullScreen();
        EXPECT_EQ(lyric.geometry(), c.area) << c.monitor;
        // The CD+G window takes the full-screen area too, though it was not shown by this test.
        EXPECT_EQ(form<CDG>().geometry(), c.area) << c.monitor;
        EXPECT_EQ(FullScreenIsLyric, c.flagsKept) << c.monitor;
        // Each round must leave full screen again, or the next ToggleFullScreen would leave it
        // instead of entering it on the next monitor.
        ToggleFullScreen();
        EXPECT_EQ(lyric.geometry(), QRect(40, 60, 400, 300)) << c.monitor;
    }
}

// While in full screen the window's geometry is the monitor's. The unload must write the place
// from before, 40 * 15 = 600 for the left edge and so on, or the next start would open a window of
// the screen's size.
TEST_F(LyricInputTest, UnloadInFullScreenKeepsThePlaceFromBefore) {
    Lyric& lyric = window();
    ToggleFullScreen();
    unload<Lyric>();
    EXPECT_EQ(GetRegString(ProgramKey, KaraokePositionValue),
              QStringLiteral("%1,%2,%3,%4").arg(40 * 15).arg(60 * 15).arg(400 * 15).arg(300 * 15));
    (void)lyric;
}

// In full screen each click switches FullScreenPlayerUp, and the on-top flags change hands with
// it: either the player and the playlist have the flag or the karaoke window has it.
TEST_F(LyricInputTest, ClicksInFullScreenBringThePlayerUpAndTheWindowBack) {
    Lyric& lyric = window();
    QTest::mouseClick(&lyric, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_FALSE(FullScreenPlayerUp) << "a click in a window does nothing";
    ToggleFullScreen();
    form<UserList>().show();
    QTest::mouseClick(&lyric, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_TRUE(FullScreenPlayerUp);
    EXPECT_TRUE(form<Player>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form<UserList>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(lyric.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << "the karaoke window goes under the player and the playlist";
    QTest::mouseClick(&lyric, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_FALSE(FullScreenPlayerUp);
    EXPECT_TRUE(lyric.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(LyricInputTest, KaraokeMenuCaptionsTicksAndPopUp) {
    Theme->SetLyricsFitFont(true);
    Lyric& lyric = window();
    MENUS& menus = form<MENUS>();
    // The text after the tab is the key that Qt shows in the menu's shortcut column, so it belongs
    // to the caption that is compared.
    const std::pair<int, const char*> captions[] = {
        {1, "Fullscreen\tF5"}, {2, "Fit text to window\tAlt+F"}, {5, "Play\tX"},
        {11, "Time offset -100 ms\tF10"}, {13, "Increase font size\t+"}, {16, "Options\tCtrl+P"}};
    for (const auto& [item, caption] : captions)
        EXPECT_EQ(menus.mnuKar(item)->text(), QString::fromUtf8(caption)) << item;
    EXPECT_TRUE(menus.mnuKar(2)->isChecked());
    // The ticks must follow the keys as well as the menu itself, so each is checked after a key
    // press.
    key(lyric, Qt::Key_F, Qt::AltModifier);
    EXPECT_FALSE(menus.mnuKar(2)->isChecked());
    key(lyric, Qt::Key_F5);
    EXPECT_TRUE(menus.mnuKar(1)->isChecked());
    key(lyric, Qt::Key_F5);
    EXPECT_FALSE(menus.mnuKar(1)->isChecked());

    // The point 5, 5 lies in the top-left piece of 25 x 20 pixels, where a right click opens no
    // menu.
    QTest::mouseClick(&lyric, Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); // the skin's corner
    EXPECT_FALSE(menus.mnuKaraoke()->isVisible());
    QTest::mouseClick(&lyric, Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_TRUE(menus.mnuKaraoke()->isVisible());
    // An open popup takes the mouse and the keys, so it is closed before the test goes on.
    menus.mnuKaraoke()->hide();

    menus.mnuKar(16)->trigger();
    ASSERT_TRUE(isLoaded<LyricOptions>());
    EXPECT_EQ(form<LyricOptions>().TB()->currentIndex(), 1);
}

// Ctrl+P centres the preferences on the window, but never puts them past the monitor's edges.
TEST_F(LyricInputTest, CtrlPCentresThePreferencesOnTheWindowWithinTheMonitor) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize dialog = form<LyricOptions>().size();
    // If the dialog were larger than the free area, no place could keep all its edges inside and
    // the expected places would mean nothing.
    ASSERT_TRUE(area.width() >= dialog.width() && area.height() >= dialog.height());
    // The offsets below come from this size: 188 and 175 are its halves, and 375 and 349 are one
    // less than it, because bottomRight() is the last pixel inside. The two corner cases expect
    // the dialog to be at least this large, so that centring alone would push it over the edge.
    const QSize small(376, 350);
    const struct {
        QRect window;
        QPoint dialog;
    } cases[] = {
        {QRect(area.center() - QPoint(188, 175), small),
         area.center() - QPoint(dialog.width() / 2, dialog.height() / 2)},
        {QRect(area.topLeft(), small), area.topLeft()},
        {QRect(area.bottomRight() - QPoint(375, 349), small),
         area.bottomRight() - QPoint(dialog.width() - 1, dialog.height() - 1)},
    };
    // The dialog stays loaded from one case to the next, so Ctrl+P must also move a dialog that is
    // already open.
    for (const auto& c : cases) {
        Lyric& lyric = window(c.window);
        key(lyric, Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(isLoaded<LyricOptions>());
        EXPECT_EQ(form<LyricOptions>().pos(), c.dialog) << c.window.x() << "," << c.window.y();
        EXPECT_TRUE(form<LyricOptions>().isVisible());
    }
}

// The player is centred on the pointer with its top at it, then pushed inside the screen. At 640
// this gives 640 - 180 = 460. At 1270, 1010 it would be 1090, 1010, cut to 1280 - 360 = 920 and
// 1024 - 120 = 904. The playlist goes below if it fits; there 904 + 120 + 300 passes 1024, so it
// goes above, at 904 - 300 = 604.
TEST(PlacePlayerAtPointer, KeepsThePlayerOnTheMonitor) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize player(360, 120), list(360, 300);
    const struct {
        QPoint pointer;
        QPoint player;
        QPoint list;
    } cases[] = {
        {{640, 300}, {460, 300}, {460, 420}},     // room below for the playlist
        {{1270, 1010}, {920, 904}, {920, 604}},   // bottom-right corner: playlist above
        {{5, 5}, {0, 5}, {0, 125}},               // left edge: the player starts on screen
    };
    for (const auto& c : cases) {
        const PlayerUpPlace place = PlacePlayerAtPointer(c.pointer, screen, player, list);
        EXPECT_EQ(place.player, c.player) << c.pointer.x();
        EXPECT_EQ(place.list, c.list) << c.pointer.x();
    }
    // A second monitor to the right: its own edges bound the player.
    const PlayerUpPlace right =
        PlacePlayerAtPointer({2550, 1000}, QRect(1280, 0, 1280, 1024), player, list);
    // 2550 - 180 = 2370 is cut to 2560 - 360 = 2200. The limit is the monitor's right edge in
    // desktop coordinates, 1280 + 1280, and not its width alone.
    EXPECT_EQ(right.player, QPoint(2200, 904));
}

} // namespace
} // namespace canterel
