// The popup menus: captions, the items of windows not in the program yet, what each item runs,
// and what a running recording refuses.
#include "PlayerFixture.h"
#include "core/WebAddresses.h"
#include "dialogs/LyricOptions.h"
#include "editor/Details.h"
#include "controls/MidiEq.h"
#include "player/PlayerPosition.h"
#include "player/TimeNumbers.h"
#include "support/RecordingUrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QMenu>

namespace canterel::test {
namespace {


// Triggers menu actions directly and checks what they leave behind in the state they share with
// the player: PlayState, Theme, KaraokeFont, the window flags and the set of loaded windows. SetUp
// first gives the playlist one selected song, so that a play command has something to open, and
// then calls SetMenu on the player. Message boxes are recorded in dialogs_, so the tests can count
// them and read their text. A recording is simulated by setting IsRecording, with no real one
// running.
class MenusTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        FlatList& list = form<UserList>().MMLISTA();
        list.AddItem(QString(), QString(), song(QStringLiteral("a.wav")));
        list.SetListIndex(0);
        player().SetMenu();
    }
    void TearDown() override {
        // These go first, while what the base fixture set up is still in place, and whether or not
        // the test loaded them.
        unload<LyricOptions>();
        unload<Details>();
        unload<MidiEq>();
        PlayerFixture::TearDown();
    }
    static MENUS& menus() { return form<MENUS>(); }
};

TEST_F(MenusTest, CaptionsAreTheLanguageTextsWithTheShortcutAfterATab) {
    // Qt shows the text after a tab in a menu's shortcut column, so the shortcut is part of the
    // caption compared here. An item without one, such as "Options", has no tab either.
    const std::pair<QAction*, const char*> cases[] = {
        {menus().mnuPlayer(3), "Open file(s)\tCtrl+O"},
        {menus().mnuPlayer(5), "Karaoke info\tK"},
        {menus().mnuPlayer(7), "User list\tAlt+L"},
        {menus().mnuPlayer(17), "Options"},
        {menus().mnuOptions(3), "Time remaining\tCtrl+T"},
        {menus().mnuMusic(5), "Next\tB"},
        {menus().mnuTray(1), "Restore"},
        {menus().mnuKar(1), "Fullscreen\tF5"},
        {menus().mnuMidi(1), "Save your settings"},
    };
    for (const auto& [item, caption] : cases)
        EXPECT_EQ(item->text(), QString::fromUtf8(caption));
    // These two are hidden altogether, unlike the items of the next test, which stay visible but
    // disabled.
    EXPECT_FALSE(menus().mnuPlayer(9)->isVisible());
    EXPECT_FALSE(menus().mnuPlayer(11)->isVisible());
}

TEST_F(MenusTest, ItemsOfWindowsNotHereYetAreDisabledUntilGivenACommand) {
    QAction* const later[] = {menus().mnuKar(16), menus().mnuMidi(1), menus().mnuMidi(2),
                              menus().mnuMidi(4)};
    for (QAction* item : later) {
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
    }
    int ran = 0;
    // SetCommand has to enable the item as well as attach the callback; the counter shows that one
    // trigger runs it exactly once.
    menus().SetCommand(menus().mnuMidi(4), [&ran] { ++ran; });
    menus().mnuMidi(4)->trigger();
    EXPECT_TRUE(menus().mnuMidi(4)->isEnabled());
    EXPECT_EQ(ran, 1);
}

TEST_F(MenusTest, KaraokeInfoShowsTheDetailsOfAnOpenSongOrSaysToOpenOne) {
    menus().mnuPlayer(5)->trigger();
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("DetailsNoMedia")));
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Information);
    EXPECT_FALSE(isLoaded<Details>());
    // The flag alone counts as an open song here; no file is opened. The message count must then
    // stay at 1, the one from the refused first try.
    MidiMode = true;
    menus().mnuPlayer(5)->trigger();
    EXPECT_EQ(dialogs_.messageCount(), 1);
    ASSERT_TRUE(isLoaded<Details>());
    EXPECT_TRUE(form<Details>().isVisible());
    EXPECT_FALSE(form<Details>().isModal());
}

// Both items close a dialog that is open on another page and open it anew, modally, on theirs.
TEST_F(MenusTest, PreferencesAndKeyboardOpenThePreferencesModallyOnTheirPage) {
    // -1 means that no modal preferences dialog was seen; closeModal replaces it with the page
    // found.
    int shownPage = -1;
    const auto closeModal = [&shownPage] {
        if (auto* dialog = qobject_cast<LyricOptions*>(QApplication::activeModalWidget())) {
            shownPage = dialog->TB()->currentIndex();
            dialog->close();
        }
    };
    const std::pair<QAction*, int> cases[] = {{menus().mnuOptions(1), ProductPage},
                                              {menus().mnuPlayer(21), ShortcutsPage}};
    for (const auto& [item, page] : cases) {
        // ColorsPage is the page of neither case, so a dialog that merely kept its page would fail
        // the check below.
        PrefsTab = ColorsPage;
        unload<LyricOptions>();
        form<LyricOptions>().show();
        shownPage = -1;
        // Queued before the trigger, because trigger does not return while the modal dialog is up.
        // The shot runs inside the dialog's own event loop, notes the page and closes it.
        QTimer::singleShot(0, closeModal);
        item->trigger();
        EXPECT_EQ(shownPage, page) << item->text().toStdString();
    }
    IsRecording = true;
    for (const auto& [item, page] : cases) {
        unload<LyricOptions>();
        shownPage = -1;
        QTimer::singleShot(0, closeModal); // closes a wrongly opened dialog rather than hanging
        item->trigger();
        // When the item is refused, trigger returns with the shot still queued. It is run here, so
        // that it cannot fire during the next round and a late dialog would still be noticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownPage, -1) << item->text().toStdString();
        EXPECT_FALSE(isLoaded<LyricOptions>());
    }
}

TEST_F(MenusTest, ARecordingRefusesTheKaraokeTransportButNotThePlayersStop) {
    menus().mnuMusic(2)->trigger();
    ASSERT_EQ(PlayState, StatePlaying);
    IsRecording = true;
    // The order matters, as each step starts from the state the last one left: two karaoke items
    // leave the song playing, mnuMusic(4) stops it, mnuKar(5) must leave it stopped, and
    // mnuList(1) plays even while the flag is set.
    const struct {
        QAction* item;
        int state;
    } steps[] = {
        {menus().mnuKar(6), StatePlaying}, {menus().mnuKar(7), StatePlaying},
        {menus().mnuMusic(4), StateStopped}, {menus().mnuKar(5), StateStopped},
        {menus().mnuList(1), StatePlaying},
    };
    for (const auto& step : steps) {
        IsRecording = true; // a stop ends the recording; each item is tried while one runs
        step.item->trigger();
        EXPECT_EQ(PlayState, step.state) << step.item->text().toStdString();
    }
}

TEST_F(MenusTest, EachTimeItemSelectsTheTimeItsCaptionNames) {
    // Remaining comes first, so the second check sees a real change back to elapsed.
    menus().mnuOptions(3)->trigger();
    EXPECT_EQ(player().NUMS().Style(), RemainingStyle);
    menus().mnuOptions(4)->trigger();
    EXPECT_EQ(player().NUMS().Style(), ElapsedStyle);
}

TEST_F(MenusTest, UserListAndControlsItemsSwitchTheirWindows) {
    // Both windows start as not shown, so the first trigger opens and the second closes. The table
    // keeps pointers to the flags, because their values are read again after each trigger.
    ListShown = ControlsShown = false;
    const struct {
        int item;
        QWidget* window;
        bool* shown;
    } cases[] = {{7, &form<UserList>(), &ListShown}, {8, &form<MidiEq>(), &ControlsShown}};
    for (const auto& c : cases) {
        menus().mnuPlayer(c.item)->trigger();
        EXPECT_TRUE(*c.shown) << c.item;
        EXPECT_TRUE(c.window->isVisible()) << c.item;
        menus().mnuPlayer(c.item)->trigger();
        EXPECT_FALSE(*c.shown) << c.item;
        EXPECT_FALSE(c.window->isVisible()) << c.item;
    }
}

TEST_F(MenusTest, ControlsItemSwitchesTheControlsWindow) {
    // The test does not touch form<MidiEq>() before the first trigger, unlike the table above,
    // which loads the window itself.
    ControlsShown = false;
    menus().mnuPlayer(8)->trigger();
    EXPECT_TRUE(ControlsShown);
    EXPECT_TRUE(form<MidiEq>().isVisible());
    menus().mnuPlayer(8)->trigger();
    EXPECT_FALSE(ControlsShown);
    EXPECT_FALSE(form<MidiEq>().isVisible());
}

// The items follow the keypad's rule: larger without a limit, smaller only from 12 up.
TEST_F(MenusTest, KaraokeFontSizeItemsFollowTheKeypadRule) {
    // With fitting on, the live font may differ from the stored size; with it off, both must show
    // the same number after an item runs.
    Theme->SetLyricsFitFont(false);
    // Item 13 adds 2 and item 14 takes 2 away. The edge lies between 12, which still goes down to
    // 10, and 11, which stays at 11; 72 and 100 show that nothing caps the growth.
    const struct {
        qint16 from;
        int item;
        qint16 to;
    } cases[] = {{20, 13, 22}, {20, 14, 18}, {16, 14, 14}, {12, 14, 10},
                 {11, 14, 11}, {72, 13, 74}, {100, 13, 102}};
    for (const auto& c : cases) {
        Theme->StoreLyricsFontSize(c.from);
        KaraokeFont.setPointSize(c.from);
        menus().mnuKar(c.item)->trigger();
        EXPECT_EQ(Theme->LyricsFontSize(), c.to) << c.from << " " << c.item;
        EXPECT_EQ(KaraokeFont.pointSize(), c.to) << c.from << " " << c.item;
    }
}

TEST_F(MenusTest, FitTextSwitchesFittingAndTicksTheItem) {
    qint16 size = 30;
    Theme->SetLyricsFontSize(size);
    Theme->SetLyricsFitFont(true);
    // The live font is set apart from the stored 30 on purpose: when fitting is switched off,
    // KaraokeFont must go back to the stored size, not keep 11.
    KaraokeFont.setPointSize(11);
    menus().mnuKar(2)->trigger();
    EXPECT_FALSE(Theme->LyricsFitFont());
    EXPECT_FALSE(menus().mnuKar(2)->isChecked());
    EXPECT_EQ(KaraokeFont.pointSize(), 30);
    menus().mnuKar(2)->trigger();
    EXPECT_TRUE(Theme->LyricsFitFont());
    EXPECT_TRUE(menus().mnuKar(2)->isChecked());
}

TEST_F(MenusTest, OffsetItemsMoveTheLyricsByATenthOfASecond) {
    Theme->SetLyricsOffset(0);
    menus().mnuKar(10)->trigger();
    menus().mnuKar(10)->trigger();
    // Two steps of 0.1 up give 0.2 and one down gives 0.1. Tenths are not exact in binary, so the
    // comparison allows for rounding.
    EXPECT_DOUBLE_EQ(Theme->LyricsOffset(), 0.2);
    menus().mnuKar(11)->trigger();
    EXPECT_DOUBLE_EQ(Theme->LyricsOffset(), 0.1);
}

TEST_F(MenusTest, HelpOnlineOpensTheTutorialPage) {
    // Stands in for the system's browser while scope lives: addresses are recorded, and taken
    // decides whether the opening counts as a success.
    RecordingUrlOpener opener;
    ScopedUrlOpener scope(opener);
    menus().mnuPlayer(20)->trigger();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(TutorialAddress()));
    EXPECT_EQ(dialogs_.messageCount(), 0);

    opener.taken = false; // no web browser
    menus().mnuPlayer(20)->trigger();
    ASSERT_EQ(dialogs_.messageCount(), 1);
    // The fallback message must hold the address itself, not only say that the opening failed.
    EXPECT_TRUE(dialogs_.calls.back().text.contains(TutorialAddress()))
        << dialogs_.calls.back().text.toStdString();
}

} // namespace
} // namespace canterel::test
