// What the player's skin buttons, keys and information command do.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "display/FullScreen.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "dialogs/frmInfo.h"
#include "dialogs/LyricOptions.h"
#include "display/CDG.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/Transport.h"
#include "engine/VoicePlayback.h"
#include "engine/clsVolume.h"
#include "controls/MIDIInfo.h"
#include "controls/MidiEq.h"
#include "controls/equalizer.h"
#include "player/InfoTag.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/SongOpenDialog.h"
#include "player/TimeNumbers.h"
#include "playlist/UserList.h"
#include "ui/RunModal.h"

namespace canterel {

// Carries out the player's commands from two entry points: FireButton takes a skin button's id and
// KeyDown a key code, and both lead mostly to the same functions. Many commands test shared state
// such as IsRecording, EditorOpen and CdgMode at the moment they run, so a blocked command simply
// does nothing. An exception from a button ends in a message box, while keys run as numbered steps
// of an ErrorReport. getinfo reads the selected playlist row into InfoTag and InfoIndex, which
// showTagEditor then uses.
std::unique_ptr<MP3Class> InfoTag;
// Stays -1 until getinfo has read a file; the list also uses -1 for no selected row.
qint16 InfoIndex = -1;

namespace {

void toggleMute(Player& player) {
    // Flip the flag first, because the mixer and the button picture both take the new value. Going
    // from unmuted to muted calls SetVolumeMute(true) and sets picture 2, replacing the 0 that
    // FireButton has just set.
    Muted = !Muted;
    UseVolumeMixer().SetVolumeMute(Muted);
    player.SetButton(Muted ? 2 : 0, qint16(PlayerButton::Mute));
}

void toggleTimeStyle(TimeNumbers& time) {
    time.SetStyle(time.Style() == ElapsedStyle ? RemainingStyle : ElapsedStyle);
}

// A failing command of a skin button: a plain box, and the procedure goes on.
void reportButtonFailure(int line) {
    // FireButton passes the button's id as the line, so the location in the box tells which button
    // failed.
    CurrentDialogs().messageBox(nullptr, AppName, ErrorLocation(QStringLiteral("Player->FireButton"), line),
                                MessageIcon::Critical, MessageButtons::Ok);
}

// The tag editor of InfoTag, modal; a saved tag gives its playlist row a new text.
void showTagEditor(FlatList& list, QWidget* owner) {
    // InfoTag is dereferenced here, so it must have been filled first, as getinfo does.
    frmInfo editor(*InfoTag, InfoIndex, owner);
    // Connect before the modal run, since the signal can only come while the editor is open. The
    // editor is a local object, so the connection ends with it.
    QObject::connect(&editor, &frmInfo::RowTextChanged, &list, [&list](int index, const QString& text) {
        list.SetListString(index, text);
        list.Refresh();
    });
    RunModal(editor);
}

} // namespace

void Player::FireButton(qint16 id) {
    // State 0 is set before the command runs, so a command that needs another state, such as Mute,
    // must set it afterwards. Record is left out and keeps its present state here.
    if (id != qint16(PlayerButton::Record)) SetButton(0, id);
    const auto command = [&] {
        switch (PlayerButton(id)) {
        case PlayerButton::Previous:
            if (!IsRecording) WSTECZ();
            break;
        case PlayerButton::Play:
            PlaySong(false);
            break;
        case PlayerButton::Pause:
            PauseSong();
            break;
        case PlayerButton::Stop:
            StopSong();
            break;
        case PlayerButton::Next:
            if (!IsRecording) DALEJ();
            break;
        case PlayerButton::Mute:
            if (!IsRecording) toggleMute(*this);
            break;
        case PlayerButton::Preferences:
            if (!IsRecording) OpenPreferences(ProductPage, false);
            break;
        case PlayerButton::FileOpen:
            if (!IsRecording && !EditorOpen) OpenSong();
            break;
        case PlayerButton::Editor:
            if (!IsRecording && !CdgMode) ToggleEditor();
            break;
        case PlayerButton::Record:
            ToggleRecord();
            break;
        case PlayerButton::YourVoice:
            ToggleVoice();
            break;
        case PlayerButton::Controls:
            SwitchControls();
            break;
        case PlayerButton::SwitchMicrophone:
            if (!IsRecording) form<MidiEq>().Equ().SetMicro();
            break;
        case PlayerButton::UserList:
            SwitchPlaylist();
            break;
        case PlayerButton::Fullscreen:
            // This button only enters full screen. It needs lyrics on display, or CDG mode without
            // an open CDG window.
            if (!FullScreen && (LyricDisplayOn || (CdgMode && !CdgWindowOpen))) ToggleFullScreen();
            break;
        default:
            break;
        }
    };
    try {
        command();
    } catch (...) {
        reportButtonFailure(id);
    }
}

void Player::KeyDown(int keyCode, int shift) {
    ErrorReport report(QStringLiteral("Player->KeyDown"));
    // Codes 96 to 105 are the number pad's digits and go on unchanged.
    if (keyCode >= 96 && keyCode <= 105) report.step(1, [&] { AddTypedDigit(qint16(keyCode)); });
    // The main row's digits are moved into the number pad's range: 5 is code 53 and becomes 101.
    // There is no return, so 3 with Alt still reaches the getinfo branch below.
    if (keyCode >= 48 && keyCode <= 57) report.step(2, [&] { AddTypedDigit(qint16(keyCode + 48)); });
    // The whole mask is compared, so Ctrl or Alt counts only when held alone; a mask of 6 sets
    // neither.
    const bool ctrl = shift == 2, alt = shift == 4;
    // The letters in this switch act whatever modifiers are held, and each returns before the
    // combinations below are tested.
    switch (keyCode) {
    case 'K':
        report.step(10, [this] { ShowKaraokeDetails(this); });
        return;
    case 'V':
        report.step(20, [] { StopSong(); });
        return;
    case 'X':
        report.step(30, [] { PlaySong(false); });
        return;
    case 'Z':
        report.step(50, [this] {
            if (!IsRecording) WSTECZ();
        });
        return;
    case 'B':
        report.step(60, [this] {
            if (!IsRecording) DALEJ();
        });
        return;
    case 'R':
        report.step(90, [] { ToggleRecord(); });
        return;
    case 'M':
        report.step(100, [] {
            if (!IsRecording) form<MidiEq>().Equ().SetMicro();
        });
        return;
    case 'S':
        report.step(110, [] { ToggleVoice(); });
        return;
    default:
        break;
    }
    // Only Alt alone turns C into the controls command; C with Ctrl pauses as well.
    if (keyCode == 'C' && !alt) {
        report.step(40, [] { PauseSong(); });
    } else if (keyCode == 'C') {
        report.step(45, [this] {
            SwitchControls();
            activateWindow();
        });
    } else if (keyCode == 'L' && alt) {
        report.step(90, [this] {
            SwitchPlaylist();
            activateWindow();
        });
    } else if (keyCode == 'O' && ctrl) {
        report.step(70, [] {
            if (!IsRecording && !EditorOpen) OpenSong();
        });
    } else if (keyCode == '3' && alt) {
        report.step(80, [this] {
            if (!IsRecording) getinfo();
        });
    } else if (keyCode == 'P' && ctrl) {
        report.step(140, [] {
            if (!IsRecording) OpenPreferences(ProductPage, false);
        });
    } else if (keyCode == 'E' && ctrl) {
        report.step(150, [this] {
            if (IsRecording || CdgMode) return;
            // Noted before the toggle, so that the player is activated only when the toggle closed
            // the editor, not when it opened one.
            const bool wasLoaded = isLoaded<Editor>();
            ToggleEditor();
            if (wasLoaded && !isLoaded<Editor>()) activateWindow();
        });
    } else if (keyCode == 'T' && ctrl) {
        report.step(160, [this] { toggleTimeStyle(NUMS()); });
    }
}

void Player::getinfo() {
    ErrorReport report(QStringLiteral("Player->GetInfo"));
    FlatList& list = form<UserList>().MMLISTA();
    const int row = list.ListIndex();
    if (row == -1) return;
    // Remains false unless ReadFile reports success, and then nothing below runs.
    bool read = false;
    report.step(10, [&] {
        // The former tag is replaced before reading, so after a failed read InfoTag is new while
        // InfoIndex still has its earlier value.
        InfoTag = std::make_unique<MP3Class>();
        InfoTag->setFilename(list.ListPath(row));
        read = InfoTag->ReadFile();
    });
    if (!read) return;
    InfoIndex = qint16(row);
    if (InfoTag->format() == QStringLiteral("MP3"))
        report.step(30, [&] { showTagEditor(list, this); });
    // A MIDI information window that is already loaded is left as it is, without loading the new
    // file into it.
    if (InfoTag->format() == QStringLiteral("MIDI") && !isLoaded<MIDIInfo>())
        report.step(40, [] { form<MIDIInfo>().Load(InfoTag->Filename()); });
}

} // namespace canterel
