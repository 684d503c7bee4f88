// What the player's buttons and keys do, and what a running recording refuses.
#include "PlayerFixture.h"
#include "display/FullScreen.h"
#include "core/SingleInstance.h"
#include "ui/WindowShapes.h"
#include "dialogs/LyricOptions.h"
#include "dialogs/frmInfo.h"
#include "controls/MIDIInfo.h"
#include "player/InfoTag.h"
#include "player/PlayerPosition.h"
#include "support/TestData.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <QLabel>
#include "player/TimeNumbers.h"

namespace canterel::test {
namespace {

// Drives the player through FireButton and KeyDown, the entry points of its buttons and keys, and
// checks the resulting engine state, lamps, windows and recorded dialogs. SetUp puts one song in
// row 0 and selects it, which is what Play opens when no song is open. Modes such as a recording
// or a CD+G song are simulated by setting their global flags. Timers that would take real time are
// stepped by calling their tick methods, and modal windows are closed by a shot queued before they
// open.
class PlayerCommandsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        path_ = song(QStringLiteral("a.wav"));
        FlatList& list = form<UserList>().MMLISTA();
        list.AddItem(QString(), QString(), path_);
        list.SetListIndex(0);
    }
    // The shift argument is a bit mask: 1 is Shift, 2 is Ctrl and 4 is Alt, so 3 means Ctrl+Shift.
    // Letters are given as their upper-case character code.
    static void key(int code, int shift = 0) { player().KeyDown(code, shift); }

    // The file of row 0, kept for comparison with CurrentFile.
    QString path_;
};

TEST_F(PlayerCommandsTest, TheEditorButtonAndCtrlEToggleTheEditor) {
    // Button and key are each tried both for opening and for closing, so neither depends on the
    // other having been used first.
    player().FireButton(qint16(PlayerButton::Editor));
    EXPECT_TRUE(EditorOpen);
    EXPECT_TRUE(form<Editor>().isVisible());
    key('E', 2);
    // Closing unloads the editor rather than hiding it, so the check is on isLoaded; asking
    // form<Editor>() would load it again.
    EXPECT_FALSE(isLoaded<Editor>());
    EXPECT_FALSE(EditorOpen);
    key('E', 2);
    EXPECT_TRUE(EditorOpen);
    player().FireButton(qint16(PlayerButton::Editor));
    EXPECT_FALSE(EditorOpen);
    CdgMode = true; // not over a CD+G song
    player().FireButton(qint16(PlayerButton::Editor));
    key('E', 2);
    EXPECT_FALSE(EditorOpen);
    CdgMode = false;
}

// The button and Ctrl+P open the preferences anew on their first page, beside the player.
TEST_F(PlayerCommandsTest, PreferencesButtonAndCtrlPOpenThePreferencesAnew) {
    const std::function<void()> ways[] = {
        [] { player().FireButton(qint16(PlayerButton::Preferences)); },
        [] { key('P', 2); },
    };
    for (const auto& open : ways) {
        // The old dialog stands on another page, so the first page can only come from a dialog
        // opened anew or switched over.
        PrefsTab = ColorsPage;
        unload<LyricOptions>();
        form<LyricOptions>().show();
        // This call returns with the window still open, because it is not modal here; no queued
        // shot is needed to close it, unlike the menu's way in.
        open();
        ASSERT_TRUE(isLoaded<LyricOptions>());
        EXPECT_EQ(form<LyricOptions>().TB()->currentIndex(), ProductPage);
        EXPECT_TRUE(form<LyricOptions>().isVisible());
        EXPECT_FALSE(form<LyricOptions>().isModal());
    }
    // Starts the refusals with nothing loaded, so that isLoaded reveals any dialog opened from
    // here on.
    unload<LyricOptions>();
    key('P'); // P alone is no command
    EXPECT_FALSE(isLoaded<LyricOptions>());
    IsRecording = true;
    for (const auto& open : ways)
        open();
    EXPECT_FALSE(isLoaded<LyricOptions>());
}

TEST_F(PlayerCommandsTest, ASongGivenToTheProgramPlaysAgainAfterItsEnd) {
    const QString given = song(QStringLiteral("given.wav"));
    ChangeSong(given);
    ASSERT_EQ(PlayState, StatePlaying);
    StopSong(); // the end of the only entry's song
    ASSERT_TRUE(CurrentFile.isEmpty());
    // No song is open now, so Play falls back on the playlist. Getting the given file and not
    // a.wav shows that the hand-over replaced the entry chosen in SetUp.
    player().FireButton(qint16(PlayerButton::Play));
    EXPECT_EQ(CurrentFile, given);
    EXPECT_EQ(PlayState, StatePlaying);
}

TEST_F(PlayerCommandsTest, TransportButtonsPlayPauseAndStop) {
    player().FireButton(qint16(PlayerButton::Play)); // no song open: the selected entry plays
    EXPECT_EQ(CurrentFile, path_);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(player().LampState(0), 1);
    player().FireButton(qint16(PlayerButton::Pause));
    EXPECT_EQ(PlayState, StatePaused);
    EXPECT_EQ(player().LampState(1), 1);
    player().FireButton(qint16(PlayerButton::Stop));
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_EQ(player().LampState(2), 1);
    // Stop also closes the song, which a pause does not; the next Play therefore starts from the
    // selected entry again.
    EXPECT_TRUE(CurrentFile.isEmpty());
}

// The voice button, key S and the menu's voice item each switch the recorded voice on and off.
TEST_F(PlayerCommandsTest, TheVoiceButtonKeySAndMenuItemSwitchTheVoice) {
    Theme->SetVoiceDirectory(dir_.path() + QStringLiteral("/voice"));
    ASSERT_TRUE(QDir().mkpath(Theme->VoiceDirectory()));
    // The voice recording carries the song's own file name, a.wav, inside the voice directory, and
    // it is there before the song is opened.
    ASSERT_TRUE(WriteSilentWav(Theme->VoiceDirectory() + QStringLiteral("/a.wav"), 2));
    player().FireButton(qint16(PlayerButton::Play));
    const std::function<void()> ways[] = {
        [] { player().FireButton(qint16(PlayerButton::YourVoice)); },
        [] { key('S'); },
        [] { form<MENUS>().mnuPlayer(15)->trigger(); },
    };
    // Each way switches the voice on and off again, so the next one starts from silence with
    // VoiceStream at 0.
    for (const auto& toggle : ways) {
        toggle();
        EXPECT_TRUE(VoicePlaying);
        EXPECT_NE(VoiceStream, 0u);
        EXPECT_EQ(player().LampState(5), 1);
        toggle();
        EXPECT_FALSE(VoicePlaying);
        EXPECT_EQ(VoiceStream, 0u);
        EXPECT_EQ(player().LampState(5), 0);
    }
}

TEST_F(PlayerCommandsTest, MuteLatchesTheButtonWhileOn) {
    const QRect box = player().ButtonBox(qint16(PlayerButton::Mute));
    // The expected look is cut from the skin picture at the button's own box. It is converted
    // first because QImages of different formats do not compare equal.
    const QImage pressed = LoadResPicture(103, QStringLiteral("SKIN"))
                               .convertToFormat(QImage::Format_RGB32)
                               .copy(box);
    player().FireButton(qint16(PlayerButton::Mute));
    EXPECT_TRUE(Muted);
    EXPECT_EQ(player().Face().copy(box), pressed);
    player().FireButton(qint16(PlayerButton::Mute));
    EXPECT_FALSE(Muted);
    EXPECT_NE(player().Face().copy(box), pressed);
}

TEST_F(PlayerCommandsTest, TheKeyTable) {
    key('X');
    EXPECT_EQ(PlayState, StatePlaying);
    key('C', 4); // Alt+C is the controls window, not pause
    EXPECT_EQ(PlayState, StatePlaying);
    // No modifier, Shift and Ctrl all leave C a pause. X sets the song playing again before each
    // try, so every round sees a real change to paused.
    for (const int shift : {0, 1, 2}) {
        key('X');
        key('C', shift);
        EXPECT_EQ(PlayState, StatePaused) << shift;
    }
    key('V');
    EXPECT_EQ(PlayState, StateStopped);

    key('K'); // no song: the details need one
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.calls.back().text, GetText(QStringLiteral("DetailsNoMedia")));

    key('O'); // the open dialog wants Ctrl
    key('O', 4);
    // The one call is still the details message from K; messages and file dialogs are recorded in
    // the same list.
    EXPECT_EQ(dialogs_.calls.size(), 1u);
    // An empty answer, queued before the key, makes the file dialog end with nothing chosen.
    dialogs_.fileAnswers.push_back({});
    key('O', 2);
    EXPECT_EQ(dialogs_.calls.size(), 2u);

    TimeNumbers& time = player().NUMS();
    key('T', 2);
    EXPECT_EQ(time.Style(), RemainingStyle);
    key('T', 3); // Ctrl+Shift is not Ctrl
    EXPECT_EQ(time.Style(), RemainingStyle);
    key('T', 2);
    EXPECT_EQ(time.Style(), ElapsedStyle);
}

TEST_F(PlayerCommandsTest, DigitsOfBothKeyboardsTypeAPlaylistNumber) {
    // Keypad digits have the codes 96 to 105 and those of the main keyboard 48 to 57, so 96 is 0,
    // 49 is 1 and 98 is 2. The ignored 0 does not start the timer either.
    key(96); // a leading 0 is ignored
    EXPECT_FALSE(player().NumList()->isActive());
    key(49); // main keyboard 1
    key(98); // keypad 2
    key('3', 4); // Alt+3 types its digit too
    EXPECT_EQ(TypedNumber, QStringLiteral("123"));
    EXPECT_TRUE(player().NumList()->isActive());
    // The ticks are called by hand instead of waiting for the timer. Within eleven of them the
    // typed number is applied, its text cleared and the timer stopped.
    for (int tick = 0; tick < 11; ++tick)
        player().NumListTick();
    EXPECT_FALSE(player().NumList()->isActive());
    EXPECT_TRUE(TypedNumber.isEmpty());
    EXPECT_TRUE(CurrentFile.isEmpty()); // no row 123

    // Typed numbers count from 1 while rows count from 0: keypad 1 opens row 0, which is path_.
    key(97);
    for (int tick = 0; tick < 11; ++tick)
        player().NumListTick();
    EXPECT_EQ(CurrentFile, path_);
}

TEST_F(PlayerCommandsTest, ARecordingRefusesTheCommandsThatWouldDisturbIt) {
    const QString other = song(QStringLiteral("b.wav"));
    // A second row gives Next and B somewhere to go, so an unchanged CurrentFile shows a refusal
    // and not merely the end of the list.
    form<UserList>().MMLISTA().AddItem(QString(), QString(), other);
    // Opened before the flag is set, so that there is a playing song for the refused commands to
    // disturb.
    ASSERT_TRUE(form<UserList>().fnChangeSong(0));
    IsRecording = true;
    for (const auto id : {PlayerButton::Previous, PlayerButton::Next, PlayerButton::Mute,
                          PlayerButton::FileOpen})
        player().FireButton(qint16(id));
    for (const int code : {'Z', 'B'})
        key(code);
    key('O', 2);
    key('3', 4);
    EXPECT_EQ(CurrentFile, path_);
    EXPECT_FALSE(Muted);
    // Covers both ways to the open dialog, the FileOpen button and Ctrl+O.
    EXPECT_TRUE(dialogs_.calls.empty());
    player().FireButton(qint16(PlayerButton::Pause)); // the engine refuses a pause itself
    EXPECT_EQ(PlayState, StatePlaying);
    player().FireButton(qint16(PlayerButton::Stop)); // stop still reaches the engine
    EXPECT_EQ(PlayState, StateStopped);
}

TEST_F(PlayerCommandsTest, FullscreenPutsTheKaraokeWindowOnTheMonitorOnlyFromItsPlace) {
    player().FireButton(qint16(PlayerButton::Fullscreen)); // nothing shows lyrics yet
    EXPECT_FALSE(FullScreen);
    ASSERT_TRUE(form<UserList>().fnChangeSong(0));
    player().FireButton(qint16(PlayerButton::Fullscreen));
    EXPECT_TRUE(FullScreen);
    player().FireButton(qint16(PlayerButton::Fullscreen)); // never back from here
    EXPECT_TRUE(FullScreen);
    // The button only enters full screen; the way back is this call.
    ToggleFullScreen();
    EXPECT_FALSE(FullScreen);
}

TEST_F(PlayerCommandsTest, InformationIsReadForTheSelectedEntryOnly) {
    // -1 marks that no entry's information has been read. With no row selected, getinfo must leave
    // it alone.
    InfoIndex = -1;
    form<UserList>().MMLISTA().SetListIndex(-1);
    player().getinfo();
    EXPECT_EQ(InfoIndex, -1);
    form<UserList>().MMLISTA().SetListIndex(0);
    player().getinfo();
    EXPECT_EQ(InfoIndex, 0);
    // The tag is read even though a WAV entry opens no window.
    EXPECT_EQ(InfoTag->format(), QStringLiteral("WAV"));
    EXPECT_FALSE(isLoaded<MIDIInfo>()) << "a WAV entry has no window";
}

TEST_F(PlayerCommandsTest, InformationOnAMidiEntryOpensTheMidiWindowOnce) {
    const QString kar = testData(QStringLiteral("kar/twinkle.kar"));
    CANTEREL_REQUIRE_TESTDATA(kar);
    const QString first = dir_.filePath(QStringLiteral("a.mid"));
    // Copied under a .mid name, while the source is a .kar. Row 0 is already a.wav, so the two
    // copies become rows 1 and 2.
    ASSERT_TRUE(QFile::copy(kar, first));
    const QString second = dir_.filePath(QStringLiteral("b.mid"));
    ASSERT_TRUE(QFile::copy(first, second));
    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem(QString(), QString(), first);
    list.AddItem(QString(), QString(), second);
    list.SetListIndex(1);
    player().getinfo();
    ASSERT_TRUE(isLoaded<MIDIInfo>());
    EXPECT_TRUE(form<MIDIInfo>().Filepath()->text().endsWith(QStringLiteral("a.mid")));
    list.SetListIndex(2);
    player().getinfo(); // an open window is left as it is
    EXPECT_TRUE(form<MIDIInfo>().Filepath()->text().endsWith(QStringLiteral("a.mid")));
    // This class has no TearDown of its own, so the test unloads the window it opened.
    unload<MIDIInfo>();
}

TEST_F(PlayerCommandsTest, InformationOnAnMp3OpensTheTagEditorWhoseSaveRenamesTheRow) {
    const QString source = testData(QStringLiteral("mp3/id3v1v2-combined.mp3"));
    CANTEREL_REQUIRE_TESTDATA(source);
    const QString mp3 = dir_.filePath(QStringLiteral("c.mp3"));
    ASSERT_TRUE(QFile::copy(source, mp3));
    // QFile::copy carries the source's permissions over, and a read-only source would keep the
    // editor from saving its tags.
    QFile::setPermissions(mp3, QFile::ReadOwner | QFile::WriteOwner);
    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem(QStringLiteral("c"), QString(), mp3);
    list.SetListIndex(1);
    bool shown = false;
    // A call the missing editor never took dies with the test.
    const QObject inTest;
    // Queued before getinfo, which does not return while the modal editor is open. The shot fills
    // in the two fields and clicks the button inside the editor's event loop; shown proves that it
    // found the editor.
    QTimer::singleShot(0, &inTest, [&shown] {
        auto* editor = qobject_cast<frmInfo*>(QApplication::activeModalWidget());
        if (!editor) return;
        shown = true;
        editor->SetID2Text(0, QStringLiteral("Song"));
        editor->SetID2Text(1, QStringLiteral("Singer"));
        editor->IDBtn(0)->click();
    });
    player().getinfo();
    EXPECT_TRUE(shown);
    EXPECT_EQ(InfoIndex, 1);
    // The row is built from field 1, a dash and field 0, so the order is the reverse of the field
    // numbers.
    EXPECT_EQ(list.ListString(1), QStringLiteral("Singer - Song"));
}

TEST_F(PlayerCommandsTest, UserListButtonAndAltLSwitchThePlaylistWindow) {
    // Starts from a known state, so that the button opens the window and Alt+L closes it.
    ListShown = false;
    player().FireButton(qint16(PlayerButton::UserList));
    EXPECT_TRUE(ListShown);
    EXPECT_TRUE(form<UserList>().isVisible());
    key('L', 4);
    EXPECT_FALSE(ListShown);
    EXPECT_FALSE(form<UserList>().isVisible());
    key('L'); // L alone is no command
    EXPECT_FALSE(ListShown);
    form<UserList>().hide();
}

TEST_F(PlayerCommandsTest, AboutOpensFromThePlayersMenuUnlessRecording) {
    QString title;
    const auto closeAbout = [&title] {
        if (QWidget* about = QApplication::activeModalWidget()) {
            title = about->windowTitle();
            about->close();
        }
    };
    // The shot has to be queued first, since the trigger blocks while the window is open; it takes
    // the title before closing.
    QTimer::singleShot(0, closeAbout);
    form<MENUS>().mnuPlayer(1)->trigger();
    EXPECT_EQ(title, GetText(QStringLiteral("AboutWindowCaption")));
    // Cleared so that the title of the first round cannot pass for one found during the recording.
    title.clear();
    IsRecording = true;
    QTimer::singleShot(0, closeAbout); // closes a wrongly opened window rather than hanging
    form<MENUS>().mnuPlayer(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(title.isEmpty());
}

TEST_F(PlayerCommandsTest, TheWindowManagersCloseIsTheOrderlyEnd) {
    player().close();
    EXPECT_TRUE(AppClosing);
    // Theme is already gone when close returns, so nothing after this point may use it.
    EXPECT_FALSE(Theme);
    // The player window is deleted later through the event queue, and no event loop runs here to
    // do it. Delivering the deferred deletions by hand makes the next check meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Player>());
}

} // namespace
} // namespace canterel::test
