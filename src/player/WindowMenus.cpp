// The menus the other windows pop up: the playlist's three, the karaoke window's, the controls
// window's MIDI menu and the CD+G window's.
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"
#include "playlist/plPrefs.h"
#include "ui/RunModal.h"

#include <QAction>
#include <QMenu>

namespace canterel {

namespace {

// Looked up on each call, so the menu entries hold no reference to the list between clicks.
FlatList& Playlist() {
    return form<UserList>().MMLISTA();
}

// Wraps a command so that recording is tested at the click and not when the menu is built: the
// same entry does nothing during a recording and works again after it. The function pointer is
// captured by copy, as the parameter is gone by then.
std::function<void()> unlessRecording(void (*command)()) {
    return [command] {
        if (!IsRecording) command();
    };
}

} // namespace

// Fills the playlist's three menus: the one for the rows, the one for sorting and the one for
// files. An entry captioned with a dash has an empty command and only divides the groups.
void MENUS::buildPlaylistMenus() {
    listItems_ = addItems(listMenu_, {
                                         {1, "Play", "X", [] { PlaySong(false); }},
                                         {2, "-", "", {}},
                                         {3, "FileInfo", "Alt+3",
                                          [] {
                                              if (!IsRecording) form<Player>().getinfo();
                                          }},
                                         {4, "-", "", {}},
                                         {5, "Remove", "", [] { Playlist().RemoveItem(); }},
                                         {6, "RemoveAll", "", [] { Playlist().Clear(); }},
                                         {7, "-", "", {}},
                                         {8, "SelectAll", "", [] { Playlist().SelectAll(); }},
                                         {9, "SelectReverse", "", [] { Playlist().ReverseSelection(); }},
                                         {10, "SelectNone", "", [] { Playlist().SelectNone(); }},
                                         {11, "-", "", {}},
                                         {12, "Close", "",
                                          [] {
                                              form<UserList>().hide();
                                              // SwitchPlaylist flips this flag and RaiseGroup
                                              // reads it, so it must change together with the
                                              // window. Left true, the next switch would only hide
                                              // the hidden list once more.
                                              ListShown = false;
                                              form<Player>().activateWindow();
                                          }},
                                     });
    // Both directions use one routine, told apart by the argument: 1 for SortAsc, 0 for SortDesc.
    sortItems_ = addItems(button4_, {
                                         {1, "SortAsc", "", [] { Playlist().SortFlatList(1); }},
                                         {2, "SortDesc", "", [] { Playlist().SortFlatList(0); }},
                                         {3, "SortRandom", "", [] { Playlist().SortRandom(); }},
                                     });
    fileItems_ = addItems(button5_, {
                                         {1, "SavePlaylist", "", [] { form<UserList>().fnListSave(); }},
                                         {2, "LoadPlaylist", "", [] { form<UserList>().fnListLoad(); }},
                                         {3, "-", "", {}},
                                         {4, "PlaylistDisplay", "",
                                          [] {
                                              // The dialog is a local of this command and ends
                                              // with it, so nothing may keep a pointer to it
                                              // afterwards.
                                              plPrefs dialog(&form<UserList>());
                                              RunModal(dialog);
                                          }},
                                     });
}

// Builds the karaoke window's menu and the MIDI menu. The number given with an entry is also the
// key it is fetched by later: karaokeItems_[1] is Fullscreen and karaokeItems_[2] is FitText, so
// renumbering an entry means changing those lookups too.
void MENUS::buildKaraokeMenu() {
    karaokeItems_ = addItems(
        karaoke_,
        {
            {1, "Fullscreen", "F5",
             [this] {
                 ToggleFullScreen();
                 // A checkable action flips its own tick when clicked. Reading FullScreen back
                 // after the switch makes the tick show the state that was reached.
                 karaokeItems_[1]->setChecked(FullScreen);
             }},
            {2, "FitText", "Alt+F",
             [this] {
                 Lyric& window = form<Lyric>();
                 // The theme's setting is the state being toggled: when off, the text is fitted
                 // and the setting turned on; when on, the stored font size comes back and the
                 // setting is turned off.
                 if (!Theme->LyricsFitFont()) {
                     window.FitLyrics();
                     Theme->SetLyricsFitFont(true);
                 } else {
                     // The size is changed in the shared KaraokeFont first and the window is then
                     // given that font, so both agree on it.
                     KaraokeFont.setPointSize(Theme->LyricsFontSize());
                     window.setFont(KaraokeFont);
                     Theme->SetLyricsFitFont(false);
                 }
                 // Set from the theme after either branch, so that the tick agrees with the stored
                 // setting whatever the click did to it.
                 karaokeItems_[2]->setChecked(Theme->LyricsFitFont());
                 window.SetBackground(false, false);
                 window.Repaint(false);
             }},
            {3, "-", "", {}},
            {4, "Previous", "Z", [] {
                 // unlessRecording takes a plain function, so a call on the player object needs
                 // its own lambda with the recording test written out.
                 if (!IsRecording) form<Player>().WSTECZ();
             }},
            {5, "Play", "X", [] {
                 if (!IsRecording) PlaySong(false);
             }},
            {6, "Pause", "C", unlessRecording(PauseSong)},
            {7, "Stop", "V", unlessRecording(StopSong)},
            {8, "Next", "B", [] {
                 if (!IsRecording) form<Player>().DALEJ();
             }},
            {9, "-", "", {}},
            {10, "Display+Offset", "F9", [] { Theme->SetLyricsOffset(Theme->LyricsOffset() + 0.1); }},
            {11, "Display-Offset", "F10", [] { Theme->SetLyricsOffset(Theme->LyricsOffset() - 0.1); }},
            {12, "-", "", {}},
            {13, "IncreaseFont", "+", [] { form<Lyric>().StepFontSize(2); }},
            {14, "DecreaseFont", "-", [] { form<Lyric>().StepFontSize(-2); }},
            {15, "-", "", {}},
            {16, "Options", "Ctrl+P", {}},
        });
    karaokeItems_[1]->setCheckable(true);
    karaokeItems_[2]->setCheckable(true);
    // Without a theme at the time of building, the tick starts off. The entries that use the theme
    // do not test it, so it must be set before they can be clicked.
    karaokeItems_[2]->setChecked(Theme && Theme->LyricsFitFont());

    // The controls window gives these their commands when it holds the song's settings block.
    midiItems_ = addItems(midi_, {
                                     {1, "MidiSave", "", {}},
                                     {2, "MidiRemove", "", {}},
                                     {3, "-", "", {}},
                                     {4, "MidiRestore", "", {}},
                                 });
}

// Captions here are the design's; the CD+G window sets the language texts when it loads.
void MENUS::buildCdgMenu() {
    // The numbers here are those mnuCDG_Click switches on, so the two must be changed together.
    cdgItems_ = addItems(cdg_, {
                                   {0, "Fullscreen", "F5", [this] { mnuCDG_Click(0); }},
                                   {1, "-", "", {}},
                                   {2, "Play", "X", [this] { mnuCDG_Click(2); }},
                                   {3, "Pause", "C", [this] { mnuCDG_Click(3); }},
                                   {4, "Stop", "V", [this] { mnuCDG_Click(4); }},
                                   {5, "-", "", {}},
                               });
    cdgItems_[0]->setCheckable(true);
    QMenu* channels = new QMenu(cdg_);
    // The submenu takes 6, the next key after the entries 0 to 5. It has no case in mnuCDG_Click,
    // because its own entries run mnuChannel_Click.
    cdgItems_.insert(6, addSubmenu(cdg_, channels, "Channels"));
    for (int i = 0; i < 16; ++i) {
        QAction* channel = channels->addAction(QString::number(i));
        channel->setCheckable(true);
        // Ticks channels 0 and 1 and leaves 2 to 15 without. This sets only the menu's ticks and
        // tells the CD+G window nothing, so it has to agree with the channels that window starts
        // with.
        channel->setChecked(i < 2);
        // The number is captured by value, so each entry keeps its own after the loop has moved
        // on.
        connect(channel, &QAction::triggered, this, [this, i] { mnuChannel_Click(i); });
        channelItems_.insert(i, channel);
    }
}

// Runs the command of one entry by its number; the dividers 1 and 5 have none and end in the
// default case.
void MENUS::mnuCDG_Click(int index) {
    switch (index) {
    case 0:
        // The switch sets the tick itself.
        cdgItems_[0]->setChecked(FullScreen);
        // The click has already flipped the tick. Setting it to the old state first means the
        // switch starts from a tick that still matches FullScreen.
        ToggleFullScreen();
        break;
    // Play and Pause act on the streams here, where the karaoke menu's entries go through PlaySong
    // and PauseSong.
    case 2:
        StartStreamsCdg();
        break;
    case 3:
        StopStreams();
        break;
    case 4:
        // The whole song stops, as the key V does: stopping the graphics alone would leave
        // the music playing behind a hidden window.
        StopSong();
        break;
    default:
        break;
    }
}

// Takes the new state from the window and not from the tick, which the click has already flipped.
// If channel 3 is off, GetChannel(3) gives false, the window is told to switch it on, and the tick
// is then set to the same value.
void MENUS::mnuChannel_Click(int index) {
    CDG& window = form<CDG>();
    const bool on = !window.GetChannel(index);
    window.SwitchChannel(index, on);
    channelItems_[index]->setChecked(on);
}

} // namespace canterel
