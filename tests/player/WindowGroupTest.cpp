// The tray's remembered windows and the player's drag bar taking the docked windows along.
#include "PlayerFixture.h"
#include "display/FullScreen.h"
#include "editor/Details.h"
#include "controls/MidiEq.h"
#include "player/MENUS.h"
#include "player/PlayerPosition.h"
#include "player/TrayIcon.h"

#include <QMenu>
#include <QMouseEvent>

namespace canterel::test {
namespace {

// Sends mouse events straight to the player window, so the tests need no real pointer. The windows
// involved come from form<>(), and their places and visibility are what the tests check.
class WindowGroupTest : public PlayerFixture {
protected:
    // Details and MidiEq are opened or moved by tests here, so they are unloaded before the base
    // teardown runs.
    void TearDown() override {
        unload<Details>();
        unload<MidiEq>();
        PlayerFixture::TearDown();
    }

    // Sends one event with a point in the player's own coordinates. The global position is worked
    // out from where the window stands at the time of the call, so after a drag has moved the
    // window the same point means another place on the screen.
    static void mouse(QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
        Player& window = player();
        // A move reports the left button as held whatever came before it, even after a release or
        // a right press. Tests that expect no movement then prove that a drag depends on its
        // starting press, not on the button state of the move.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                         : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
};

// The flags in TrayRemembered are checked between hiding and restoring, so a failure shows which
// half went wrong.
TEST_F(WindowGroupTest, HideToTrayRemembersTheOpenWindowsAndRestoreShowsThem) {
    player().show();
    form<UserList>().show();
    form<MidiEq>().show();
    // There is no show() here, yet the editor has to be remembered and be visible after the
    // restore: asking for the form is enough.
    form<Editor>();
    form<Lyric>().show();
    form<LyricOptions>().show();
    form<Details>().show();
    // The next test leaves this unset and expects the lyric window to stay hidden after its
    // restore.
    LyricDisplayOn = true;
    HideToTray();
    for (QWidget* window : std::initializer_list<QWidget*>{&player(), &form<UserList>(), &form<MidiEq>(),
                                                           &form<Editor>(), &form<Lyric>(), &form<CDG>(),
                                                           &form<LyricOptions>(), &form<Details>()})
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_TRUE(TrayRemembered.Playlist && TrayRemembered.Controls && TrayRemembered.Editor);
    // CDG is remembered although the test never showed it; the last check then expects it hidden,
    // so the flag alone does not bring that window back.
    EXPECT_TRUE(TrayRemembered.Karaoke && TrayRemembered.Cdg);
    EXPECT_TRUE(TrayRemembered.Options && TrayRemembered.Details);
    RestoreFromTray(false);
    for (QWidget* window : std::initializer_list<QWidget*>{&player(), &form<UserList>(), &form<MidiEq>(),
                                                           &form<Editor>(), &form<Lyric>(),
                                                           &form<LyricOptions>(), &form<Details>()})
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_FALSE(form<CDG>().isVisible()) << "not in CD+G mode";
}

// The flag holds the list's state at the moment of hiding, and the restore has to go by it instead
// of showing every window.
TEST_F(WindowGroupTest, AClosedPlaylistStaysClosedAfterARestore) {
    player().show();
    form<UserList>().hide();
    HideToTray();
    EXPECT_FALSE(TrayRemembered.Playlist);
    RestoreFromTray(true);
    EXPECT_TRUE(player().isVisible());
    EXPECT_FALSE(form<UserList>().isVisible());
    EXPECT_FALSE(form<Lyric>().isVisible()) << "no lyrics on show";
}

// Desktops differ in what a click on the icon reports: a click (Trigger) restores as a double
// click does; while the tray menu is up, no click acts, so a second right click leaves it be.
TEST_F(WindowGroupTest, TheTrayIconRestoresOnAClickAndOpensItsMenuOnce) {
    // An icon already there is kept, so the signals below go to the one the player uses.
    if (!player().TrayIcon()) player().AddTrayIcon();
    QSystemTrayIcon* icon = player().TrayIcon();
    player().show();
    form<UserList>().show();
    // Each round hides the windows first and asserts it, so a visible player afterwards can only
    // come from the signal.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        HideToTray();
        ASSERT_FALSE(player().isVisible());
        emit icon->activated(reason);
        EXPECT_TRUE(player().isVisible()) << reason;
        EXPECT_TRUE(form<UserList>().isVisible()) << reason;
    }
    QMenu* menu = form<MENUS>().TrayMenu();
    HideToTray();
    emit icon->activated(QSystemTrayIcon::Context);
    ASSERT_TRUE(menu->isVisible());
    const QPoint at = menu->pos();
    // Being visible would not tell a menu left alone from one popped up again. Moved by (40, 40),
    // it keeps that place only if the second Context signal does nothing.
    menu->move(at + QPoint(40, 40));
    emit icon->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(menu->pos(), at + QPoint(40, 40)) << "the open menu was popped up again";
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(player().isVisible()) << "a click while the menu is up does nothing";
    // The menu is closed by hand, since the clicks above leave it open.
    menu->hide();
}

TEST_F(WindowGroupTest, DraggingTheBarMovesThePlayerWithTheDockedPlaylist) {
    player().move(200, 100);
    UserList& list = form<UserList>();
    // QRect::bottom() is the last row of pixels inside the frame, so one more puts the list
    // directly against the player with no gap.
    list.move(200, player().frameGeometry().bottom() + 1);
    // Far from the player, this window is the one that must not be taken along.
    form<MidiEq>().move(900, 900);
    const QPoint listStart = list.pos();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {60, 10});
    // From (60, 10) to (90, 30) is a step of (30, 20): the player goes from (200, 100) to (230,
    // 120), and the docked list moves by the same step.
    mouse(QEvent::MouseMove, Qt::NoButton, {90, 30});
    EXPECT_EQ(player().pos(), QPoint(230, 120));
    EXPECT_EQ(list.pos(), listStart + QPoint(30, 20));
    EXPECT_EQ(form<MidiEq>().pos(), QPoint(900, 900));
    // The pointer is still at (90, 30) of the screen's old place: (60, 10) in the moved window.
    mouse(QEvent::MouseMove, Qt::NoButton, {60, 10});
    EXPECT_EQ(player().pos(), QPoint(230, 120));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {60, 10});
    // Were the drag still on, this step of (40, 30) would take the player to (270, 150).
    mouse(QEvent::MouseMove, Qt::NoButton, {100, 40});
    EXPECT_EQ(player().pos(), QPoint(230, 120)) << "no drag after the release";
}

TEST_F(WindowGroupTest, AWindowOnePixelAwayStaysBehind) {
    player().move(200, 100);
    UserList& list = form<UserList>();
    // One pixel more than in the docked case leaves an empty line between the frames, which is
    // enough to undock the list.
    list.move(200, player().frameGeometry().bottom() + 2);
    const QPoint listStart = list.pos();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {60, 10});
    mouse(QEvent::MouseMove, Qt::NoButton, {70, 10});
    EXPECT_EQ(player().pos(), QPoint(210, 100));
    EXPECT_EQ(list.pos(), listStart);
}

TEST_F(WindowGroupTest, APlaylistDraggedNearThePlayerSnapsToIt) {
    player().move(200, 100);
    player().show();
    UserList& list = form<UserList>();
    list.setGeometry(600, 400, 353, 200);
    list.show();
    const QRect p = player().frameGeometry();
    // Takes global points, unlike mouse(), because the list moves under the pointer; the local
    // point is worked out anew from the list's place at each call.
    const auto drag = [&list](QEvent::Type type, const QPoint& global) {
        QMouseEvent event(type, QPointF(list.mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &event);
    };
    // The list is held at (100, 10) from its corner. Adding the same offset to a target below
    // gives the pointer position that would put the corner exactly there without snapping.
    const QPoint grip = list.pos() + QPoint(100, 10);
    drag(QEvent::MouseButtonPress, grip);
    // 14 pixels below the player and 5 to its right: both edges snap.
    drag(QEvent::MouseMove, QPoint(p.left() + 5, p.bottom() + 1 + 14) + QPoint(100, 10));
    EXPECT_EQ(list.pos(), QPoint(p.left(), p.bottom() + 1));
    // Away by 15: the list follows the pointer.
    drag(QEvent::MouseMove, QPoint(p.left() + 5, p.bottom() + 1 + 15) + QPoint(100, 10));
    // At 15 pixels below, the left edge does not snap either, though it is still just 5 off:
    // sideways snapping needs the list to be near the player in height too. The list also has to
    // leave its snapped place, so the position is worked out from the pointer, not from where the
    // last move put it.
    EXPECT_EQ(list.pos(), QPoint(p.left() + 5, p.bottom() + 1 + 15));
    drag(QEvent::MouseButtonRelease, QPoint(p.left() + 5, p.bottom() + 16) + QPoint(100, 10));
    // Snapping may move the list but not resize it.
    EXPECT_EQ(list.size(), QSize(353, 200));
}

// The move after the right press claims a held left button, so a drag begun by just any press
// would take the player to (230, 120).
TEST_F(WindowGroupTest, ARightPressOnTheBarOpensTheMenuAndStartsNoDrag) {
    player().move(200, 100);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {60, 10});
    EXPECT_TRUE(form<MENUS>().PlayerMenu()->isVisible());
    // The menu is closed before the move, so that an open popup is not the reason the player stays
    // put.
    form<MENUS>().PlayerMenu()->hide();
    mouse(QEvent::MouseMove, Qt::NoButton, {90, 30});
    EXPECT_EQ(player().pos(), QPoint(200, 100));
}

} // namespace
} // namespace canterel::test
