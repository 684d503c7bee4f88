// The player's popup menu with its options and playback submenus, the tray menu, and the
// captions the player gives them when it loads.
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "dialogs/About.h"
#include "dialogs/LyricOptions.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "controls/MidiEq.h"
#include "controls/equalizer.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/SongOpenDialog.h"
#include "player/TimeNumbers.h"
#include "player/TrayIcon.h"
#include "playlist/UserList.h"

#include <QAction>
#include <QMenu>

namespace canterel {

namespace {

// A command that does nothing while the voice is being recorded.
std::function<void()> unlessRecording(std::function<void()> command) {
    // The returned function owns the command, so it can outlive this call. IsRecording is read at
    // each click, not when the menu is built.
    return [command = std::move(command)] {
        if (!IsRecording) command();
    };
}

Player& player() {
    // Looked up at each use, so the menu commands need not capture a pointer to the player.
    return form<Player>();
}

} // namespace

// Items without a command belong to windows that are not in the program yet.
void MENUS::buildPlayerMenus() {
    // The numbers are the keys under which the actions are kept in playerItems_, and later lines
    // rely on them. The menu is filled in number order: 1 to 16 here, then the submenus 17 and 18,
    // separator 19, and the tail from 20.
    playerItems_ = addItems(
        player_, {
                     {1, "About", "", unlessRecording([] { ShowAbout(&player()); })},
                     {2, "-", "", {}},
                     {3, "FileOpen", "Ctrl+O",
                      unlessRecording([] {
                          // The recording test comes from the wrapper, so only the editor needs
                          // testing here, as for Ctrl+O in KeyDown.
                          if (!EditorOpen) OpenSong();
                      })},
                     {4, "FileInfo", "Alt+3", unlessRecording([] { player().getinfo(); })},
                     {5, "Karaoke info", "K", [] { ShowKaraokeDetails(&player()); }},
                     {6, "-", "", {}},
                     {7, "UserList", "Alt+L",
                      [] {
                          player().SwitchPlaylist();
                          // Makes the player the active window again after the playlist is
                          // switched, as Alt+L does.
                          player().activateWindow();
                      }},
                     {8, "Controls", "Alt+C",
                      [] {
                          player().SwitchControls();
                          player().activateWindow();
                      }},
                     {9, "Karaoke", "", {}},
                     {10, "Editor", "Ctrl+E",
                      unlessRecording([] {
                          if (!CdgMode) ToggleEditor();
                      })},
                     {11, "Karaoke mixer", "", {}},
                     {12, "-", "", {}},
                     {13, "SwitchMicrophone", "M",
                      unlessRecording([] { form<MidiEq>().Equ().SetMicro(); })},
                     {14, "Record", "R", ToggleRecord},
                     {15, "YourVoice", "S", ToggleVoice},
                     {16, "-", "", {}},
                 });
    // Items 9 and 11 have no command. They are hidden rather than left out, so the other items
    // keep their numbers.
    playerItems_[9]->setVisible(false);
    playerItems_[11]->setVisible(false);

    // The time display's style names the time the player writes: "CURRENT" the elapsed time,
    // "ELAPSED" the remaining one. Each item selects the time its caption names.
    optionItems_ = addItems(options_, {
                                          {1, "Preferences", "Ctrl+P",
                                           unlessRecording([] {
                                               // The second argument is true from the menus, while
                                               // the skin button and Ctrl+P pass false.
                                               OpenPreferences(ProductPage, true);
                                           })},
                                          {2, "-", "", {}},
                                          {3, "TimeRemaining", "Ctrl+T",
                                           [] { player().NUMS().SetStyle(RemainingStyle); }},
                                          {4, "TimeElapsed", "Ctrl+T",
                                           [] { player().NUMS().SetStyle(ElapsedStyle); }},
                                          {5, "-", "", {}},
                                          {6, "OnTop", "",
                                           [] {
                                               // Theme may be null, and then a click changes no
                                               // setting.
                                               if (Theme) Theme->SetOnTop(!Theme->OnTop());
                                           }},
                                      });
    // Qt flips the mark of a checkable action on each click, in step with the command's own flip
    // of the setting.
    optionItems_[6]->setCheckable(true);
    // The starting mark is read once, while the menu is built; without a Theme the item starts
    // unchecked.
    optionItems_[6]->setChecked(Theme && Theme->OnTop());
    // The options menu must be attached after items 1 to 16 to stand below them. Its action gets
    // key 17 in the player's map, while its own items stay in optionItems_ with numbers from 1.
    playerItems_.insert(17, addSubmenu(player_, options_, "Options"));

    // Previous and Next are blocked during recording, but Play, Pause and Stop are passed on
    // unguarded, the same division as in FireButton and KeyDown.
    musicItems_ = addItems(music_, {
                                       {1, "Previous", "Z", unlessRecording([] { player().WSTECZ(); })},
                                       {2, "Play", "X", [] { PlaySong(false); }},
                                       {3, "Pause", "C", PauseSong},
                                       {4, "Stop", "V", StopSong},
                                       {5, "Next", "B", unlessRecording([] { player().DALEJ(); })},
                                   });
    playerItems_.insert(18, addSubmenu(player_, music_, "Playback"));

    // A separator has no caption or command, so it is added directly, but it still takes number 19
    // in the map.
    playerItems_.insert(19, player_->addSeparator());
    // A second call is needed because these items stand below the submenus. It returns a map of
    // its own, with numbers that go from 21 straight to 26.
    const QMap<int, QAction*> tail =
        addItems(player_, {
                              {20, "MnuHelp", "", [] { OpenUrl(QUrl(TutorialAddress())); }},
                              {21, "Keyboard", "",
                               unlessRecording([] { OpenPreferences(ShortcutsPage, true); })},
                              {26, "Exit", "", [] { player().CloseAppOnceReturned(); }},
                          });
    // Merges the tail into the player's map. An equal key would replace the action already stored,
    // so the tail's numbers must not repeat any from 1 to 19.
    playerItems_.insert(tail);

    // The tray menu has a separate map, so its numbers 1 and 2 do not collide with those of the
    // player menu.
    trayItems_ = addItems(tray_, {
                                     {1, "Restore", "", [] { RestoreFromTray(true); }},
                                     {2, "Exit", "",
                                      [] {
                                          // The playlist is shown again before closing starts, and
                                          // only if TrayRemembered has it marked.
                                          if (TrayRemembered.Playlist) form<UserList>().show();
                                          player().CloseAppOnceReturned();
                                      }},
                                 });
}

// The captions of the player, options, playback and tray menus, in the interface's language.
void Player::SetMenu() {
    MENUS& menus = form<MENUS>();
    // The options and playback menus are submenus of the player menu, so no separate calls are
    // made for them; the tray menu stands alone and needs its own. buildPlayerMenus must have
    // filled the menus before captions can be given.
    menus.SetCaptions(menus.PlayerMenu());
    menus.SetCaptions(menus.TrayMenu());
}

} // namespace canterel
