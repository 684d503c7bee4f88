// The CD+G window's load, play, pause and stop as the song's open and the transport drive them.
#include "display/CDG.h"

#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "ui/RecordingDialogs.h"
#include "core/Registry.h"
#include "settings/ThemeClass.h"
#include "display/KaraokeBounds.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "support/ProgramFixture.h"
#include "support/TestData.h"

#include <QBackingStore>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// sendEvent delivers the key before it returns, so the state it changes can be checked on the next
// line. It goes straight to the window, which therefore needs no keyboard focus.
void press(QWidget& window, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

// The point is in the window's own coordinates, and mapToGlobal derives the screen position the
// event also carries. The button is passed twice: once as the one that caused the event, once as
// the set held down. No release follows.
void click(QWidget& window, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, window.mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

class CDGTest : public test::ProgramFixture {
protected:
    // The windows store their places as they unload: those are cleared after the base's reset.
    void TearDown() override {
        // The toggle only flips the state, so it is called just when full screen is on. FullScreen
        // outlives the window, and left set it would carry into the next test.
        if (FullScreen) ToggleFullScreen();
        ProgramFixture::TearDown();
        // A place left behind, such as those SavedPositionIsRestoredWithinLimits writes, would
        // decide where a later test's window opens.
        for (const char* name : {"karaoke window position", "player position", "userlist position"})
            SetRegValue(ProgramKey, name, QString());
    }

    // Packets 0 and 2 are graphics packets (a border preset and a tile block), 1 is not.
    QString writeSmallFile() {
        // Three packets of 24 bytes each, so packet 2 begins at byte 48.
        QByteArray bytes(3 * 24, '\0');
        bytes[0] = 9;
        bytes[1] = 2;
        // The two top bits are set on purpose: 0xC9 masked with 0x3F is 9, so the packet counts as
        // graphics only if the loader masks the byte.
        bytes[48] = char(0xC9);
        bytes[49] = 6;
        const QString path = dir_.filePath("small.cdg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and flushed as it goes out of scope, so the whole of it is on disk
        // when the caller loads the path.
        file.write(bytes);
        return path;
    }
};

TEST_F(CDGTest, EmptyNameAnswersFalseAndStaysInCdgMode) {
    CDG& window = form<CDG>();
    // False is the answer to an empty name, while a name that leads to no file answers true, as
    // MissingFileIsReportedAndStillAnswersTrue shows. CD+G mode is on in both cases.
    EXPECT_FALSE(window.LoadCDG(QString()));
    EXPECT_TRUE(CdgMode);
    EXPECT_EQ(window.ReplayState(), "stop");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CDGTest, LoadShowsTheWindowInPlaceOfTheLyrics) {
    form<Lyric>().show();
    CDG& window = form<CDG>();
    // The flag is already true once the window is made, and a load turns it off, even one that
    // finds no file.
    EXPECT_TRUE(CdgWindowOpen);
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    EXPECT_FALSE(CdgWindowOpen);
    EXPECT_TRUE(CdgMode);
    EXPECT_TRUE(window.isVisible());
    // Its backing store is made at its size as it shows, before any paint.
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), window.size());
    EXPECT_FALSE(form<Lyric>().isVisible());
    EXPECT_TRUE(window.bPic()->isVisible());
    EXPECT_EQ(window.CurrentPacket(), 0);
    // Three packets were written, and the array holds one spare element after them.
    EXPECT_EQ(window.Packets().CdgPackets.size(), 4u);
    // Packets 0 and 2 have an entry and packet 1 has none, so entry 1 points at packet 2. The size
    // is asserted because the next line indexes the entry.
    ASSERT_EQ(window.Packets().CdgTimeIndex.size(), 2u);
    EXPECT_EQ(window.Packets().CdgTimeIndex[1].Packet, 2);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(CDGTest, MissingFileIsReportedAndStillAnswersTrue) {
    CDG& window = form<CDG>();
    EXPECT_TRUE(window.LoadCDG(dir_.filePath("gone.cdg")));
    // The fixture records message boxes, so the test reads their title, text and icon back. An
    // assertion guards the indexing below.
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].title, "Path Not Found");
    EXPECT_EQ(dialogs_.calls[0].text, "The selected file cannot be found in the path specified!");
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(window.bPic()->isVisible());
    EXPECT_FALSE(CdgWindowOpen);
    EXPECT_TRUE(CdgMode);
}

// A graphics file larger than any song's is not read; the player's line says so in the user's
// language, by the file's name, and why, and nothing waits for a click. Without the player a box
// says it with the whole path. A file just over the limit does not read as the limit.
TEST_F(CDGTest, AFileTooLargeIsToldWithTheReason) {
    const QString path = dir_.filePath("huge.cdg");
    QFile sparse(path);
    // Resizing sets the length without writing any data. One packet over the limit gives 67108864
    // + 24 = 67108888 bytes, the count expected in the notice below.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(MostCdgFileBytes + 24));
    sparse.close();
    CDG& window = form<CDG>();
    EXPECT_TRUE(window.LoadCDG(path));
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_TRUE(dialogs_.calls[0].text.contains(path)) << dialogs_.calls[0].text.toStdString();
    EXPECT_TRUE(dialogs_.calls[0].text.contains(", more than any CD+G graphics"));
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1u);
    EXPECT_FALSE(window.bPic()->isVisible());
    EXPECT_FALSE(CdgWindowOpen);

    // From here a player exists, so the same load puts its text on the player's line and the count
    // of boxes stays at 1.
    Player& player = form<Player>();
    EXPECT_TRUE(window.LoadCDG(path));
    EXPECT_EQ(dialogs_.messageCount(), 1);
    // Both sizes round to 64.0 MiB, so the byte counts are what tell them apart.
    EXPECT_EQ(player.Notice(),
              "CD+G graphics not read: huge.cdg: the file holds 64.0 MiB (67108888 bytes), "
              "more than any CD+G graphics (at most 64.0 MiB (67108864 bytes))");

    // The text is looked up when the load fails, so swapping the table affects the next load
    // without making the windows again.
    LangText = BuiltInLanguageText(UiLanguage::Polish);
    EXPECT_TRUE(window.LoadCDG(path));
    EXPECT_TRUE(player.Notice().contains("Nie wczytano grafiki CD+G: huge.cdg: "))
        << player.Notice().toStdString();
}

TEST_F(CDGTest, PauseAndStopSetTheReplayState) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    window.PauseCDG();
    EXPECT_EQ(window.ReplayState(), "pause");
    window.StopCDG();
    EXPECT_EQ(window.ReplayState(), "stop");
    EXPECT_FALSE(CdgMode);
    EXPECT_FALSE(window.isVisible());
    // Stopping drops the song: the spare packet and a single time entry remain, as in a file with
    // no packets.
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1u);
    EXPECT_EQ(window.Packets().CdgTimeIndex.size(), 1u);
    EXPECT_EQ(window.CurrentPacket(), 0);
}

// Where no player exists (the tools open songs so), a seek makes none: the time it reached goes
// to whatever windows are in place.
TEST_F(CDGTest, ASeekWithoutThePlayerMakesNone) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    window.MoveCDG(0.5);
    // isLoaded asks without making the form, whereas form<Player>() would create the very player
    // whose absence is checked.
    EXPECT_FALSE(isLoaded<Player>());
    EXPECT_EQ(window.ReplayState(), "play");
}

TEST_F(CDGTest, PlayOutsideCdgModeChangesNothing) {
    CDG& window = form<CDG>();
    // Pausing first gives a state that is neither "stop" nor "play", so a change to either would
    // show.
    window.PauseCDG();
    CdgMode = false;
    window.PlayCDG();
    EXPECT_EQ(window.ReplayState(), "pause");
    EXPECT_EQ(PlayState, StateStopped);
}

TEST_F(CDGTest, RealSongLoads) {
    const QString path = test::testData("cdg/Weatherly - Danny Boy.cdg");
    CANTEREL_REQUIRE_TESTDATA(path);
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(path));
    // 1574592 / 24 is 65608 packets, plus the spare element.
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1574592u / 24 + 1);
    EXPECT_GT(window.Packets().CdgTimeIndex.size(), 1000u);
}

TEST_F(CDGTest, SavedPositionIsRestoredWithinLimits) {
    struct Case {
        const char* saved;
        QRect expected; // twips / 15
    };
    // With a player position stored, the window's own saved place is used.
    // FirstRunPlacesTheWindowLeftOfThePlayer stores none, and there the saved place gives way to
    // one beside the player.
    SetRegValue(ProgramKey, "player position", "1500,1500,4500,2000,1,0");
    // In the first case 100 / 15 is cut to 6, the negative top becomes 0, and 200 by 133 pixels is
    // raised to the least size, 301 by 253. The second lies within the limits and is only divided
    // by 15.
    for (const Case& c : {Case{"100,-50,3000,2000", QRect(6, 0, 301, 253)},
                          Case{"1500,3000,6000,7500", QRect(100, 200, 400, 500)}}) {
        SCOPED_TRACE(c.saved);
        SetRegValue(ProgramKey, "karaoke window position", c.saved);
        // The place is read as the window is made, so the one from the previous case has to go
        // first.
        unload<CDG>();
        EXPECT_EQ(form<CDG>().geometry(), c.expected);
    }
}

TEST_F(CDGTest, FirstRunPlacesTheWindowLeftOfThePlayer) {
    SetRegValue(ProgramKey, "karaoke window position", "100,200,6000,7500");
    form<Player>().move(600, 100);
    // The saved place would give 6, 13 in pixels; the window stands at 224, 100 instead, level
    // with the player's top.
    EXPECT_EQ(form<CDG>().pos(), QPoint(600 - 376, 100));
    // A player near the work area's left and bottom: the window stands on the area all the same.
    unload<CDG>();
    // Left of the player would be 276 pixels outside the area, and 500 pixels of height would run
    // 300 below it, so both are pulled in. QRect's bottom() is the last row inside, hence the + 1.
    const QRect area = form<Player>().screen()->availableGeometry();
    form<Player>().move(area.left() + 100, area.bottom() + 1 - 200);
    EXPECT_EQ(form<CDG>().geometry(), QRect(area.left(), area.bottom() + 1 - 500, 400, 500));
}

TEST_F(CDGTest, WindowedLayoutScalesTheScreenBetweenTheBars) {
    CDG& window = form<CDG>();
    window.show();
    window.resize(600, 469);
    // The CD+G screen is 300 by 216. The bars take 20 pixels above and 17 below, leaving 469 - 37
    // = 432 rows, so both scales come out at exactly 2.
    EXPECT_FLOAT_EQ(window.ScreenScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(window.ScreenScaleY(), 2.0f);
    EXPECT_EQ(window.ScreenRect(), QRect(0, 20, 600, 432));
    EXPECT_EQ(window.BRD(1).left(), 267);
    EXPECT_EQ(window.Sizer().topLeft(), QPoint(585, 452));
    EXPECT_EQ(window.BRD(3), QRect(15, 452, 570, 17));
    EXPECT_EQ(window.pRec()->pos(), QPoint(600 - window.pRec()->width() - 10, 30));
    // The shared bounds are kept in twips, 15 to a pixel.
    EXPECT_EQ(KaraokeBounds.Width, 600 * 15);
}

TEST_F(CDGTest, F5TogglesFullScreenAndEscLeavesIt) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    window.setGeometry(40, 50, 600, 469);
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(FullScreen) << "Esc does nothing in a window";

    press(window, Qt::Key_F5);
    ASSERT_TRUE(FullScreen);
    EXPECT_TRUE(FullScreenIsCdg);
    EXPECT_TRUE(form<MENUS>().mnuCDG(0)->isChecked());
    // No bars are left, so the screen fills the window and each axis has its own scale; the
    // proportions are not kept.
    EXPECT_EQ(window.ScreenRect(), window.rect());
    EXPECT_FLOAT_EQ(window.ScreenScaleX(), window.width() / 300.0f);
    EXPECT_FLOAT_EQ(window.ScreenScaleY(), window.height() / 216.0f);
    EXPECT_TRUE(window.Sizer().isEmpty());
    // The offset from the screen's top is still 10, but that top is now 0 and not 20.
    EXPECT_EQ(window.pRec()->y(), 10);

    press(window, Qt::Key_Escape);
    EXPECT_FALSE(FullScreen);
    EXPECT_EQ(window.geometry(), QRect(40, 50, 600, 469));
    EXPECT_FALSE(form<MENUS>().mnuCDG(0)->isChecked());
}

// Full screen is the CD+G screen alone: no piece of the skin's frame lies over its corners.
TEST_F(CDGTest, TheFullScreenShowsNoFramePiece) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    window.setGeometry(40, 50, 600, 469);
    // A grab also draws child widgets, so this one is hidden to leave the screen alone for the
    // comparison.
    window.bPic()->hide();
    press(window, Qt::Key_F5);
    ASSERT_TRUE(FullScreen);
    // QImage compares unequal when formats differ, so both pictures are brought to the same one.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = window.ScreenImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), screen.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(window.BRD(i).isEmpty()) << "piece " << i;
    EXPECT_TRUE(shown == screen);
}

TEST_F(CDGTest, ChannelItemsSwitchChannelsAndTheirTicks) {
    CDG& window = form<CDG>();
    MENUS& menus = form<MENUS>();
    EXPECT_EQ(menus.mnuCDG(2)->text(), "Play\tX");
    EXPECT_TRUE(menus.mnuChannel(1)->isChecked());
    EXPECT_FALSE(window.GetChannel(5));
    // Triggering the action takes the same path as choosing the item in the menu. Channel 5 goes
    // from off to on, channel 0 below from on to off.
    menus.mnuChannel(5)->trigger();
    EXPECT_TRUE(window.GetChannel(5));
    EXPECT_TRUE(menus.mnuChannel(5)->isChecked());
    menus.mnuChannel(0)->trigger();
    EXPECT_FALSE(window.GetChannel(0));
    EXPECT_FALSE(menus.mnuChannel(0)->isChecked());
}

TEST_F(CDGTest, RightClickOnTheScreenPopsUpTheMenu) {
    CDG& window = form<CDG>();
    window.resize(600, 469);
    window.show();
    click(window, Qt::RightButton, QPoint(300, 200));
    EXPECT_TRUE(form<MENUS>().mnCDG()->isVisible());
    // Hidden again, or the menu from the first click would still be visible at the second check.
    form<MENUS>().mnCDG()->hide();
    click(window, Qt::RightButton, QPoint(300, 460)); // the bottom bar
    EXPECT_FALSE(form<MENUS>().mnCDG()->isVisible());
}

TEST_F(CDGTest, CloseCdgUnloadsTheWindow) {
    ASSERT_TRUE(form<CDG>().LoadCDG(writeSmallFile()));
    form<CDG>().CloseCDG();
    EXPECT_FALSE(CdgMode);
    // The window is deleted through a posted event, and no event loop runs here to deliver it. The
    // window is fetched anew for each call above, since a kept reference would dangle after this
    // line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<CDG>());
}

TEST_F(CDGTest, CloseLeavesCdgMode) {
    CDG& window = form<CDG>();
    ASSERT_TRUE(window.LoadCDG(writeSmallFile()));
    // The window is still read after closing, so closing must not destroy it at once.
    window.close();
    EXPECT_FALSE(CdgMode);
    EXPECT_EQ(window.ReplayState(), "stop");
    EXPECT_EQ(window.Packets().CdgPackets.size(), 1u);
}

} // namespace
} // namespace canterel
