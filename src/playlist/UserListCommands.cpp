// What the playlist window does with its rows: adding files, handing a row to the media engine,
// the list's double click and presses, the window's keys and the mouse wheel.
#include "playlist/UserList.h"

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "editor/Details.h"
#include "editor/Editor.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/Transport.h"
#include "engine/SongChoice.h"
#include "engine/VerifyFile.h"
#include "engine/VoicePlayback.h"
#include "platform/shell/WholePath.h"
#include "controls/MidiEq.h"
#include "controls/equalizer.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/SongList.h"
#include "playlist/AddingTurn.h"
#include "playlist/ListSurface.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

namespace canterel {

namespace {

constexpr qint32 AddFlags = 0x280200; // several files, explorer style, long names
constexpr int AltKey = 4;

// Qt's key as the key code the window's table uses: letters and digits as they are, keypad
// digits 96 to 105, Delete 46; 0 for a key the table does not know.
int KeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers().testFlag(Qt::KeypadModifier) ? key - Qt::Key_0 + 96 : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key == Qt::Key_Delete) return 46;
    return 0;
}

} // namespace

void TellGone(QWidget* parent, const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path) || !ForeignNameReason(path).isEmpty()) return;
    CurrentDialogs().messageBox(parent, AppName,
                                GetText(QStringLiteral("ErrorFileGone")) + QStringLiteral("\r\n") +
                                    QDir::toNativeSeparators(path),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

void UserList::fnAddSong() {
    ErrorReport report(QStringLiteral("UserList->AddFile"));
    report.step(2, [this] {
        PrepareDialog(QStringLiteral("DialogAddFiles"),
                      SongFileFilter(), AddFlags)
            .ShowOpen();
    });
    report.step(3, [] {
        if (Theme) Theme->SetMusicPath(QDir::currentPath());
    });
    if (!AddDialog || AddDialog->Filename.isEmpty()) return;
    AddFiles(AddDialog->ChosenFiles());
}

void UserList::AddFiles(const QStringList& paths) {
    ErrorReport report(QStringLiteral("UserList->AddFile"));
    const EventsMidway midway;
    for (const QString& given : paths) {
        if (EndAsked()) return; // the end waits for this loop
        // Rows keep full paths: a list saved from them must not depend on where the program
        // was started.
        const QString path = platform::WholePath(given);
        if (!QFileInfo(path).isFile()) continue;
        report.step(8, [&] {
            list_->AddItemToLookUp(QFileInfo(path).completeBaseName(), VerifyFile(path));
            AddingTurn();
        });
    }
    // The rows still to be looked up, wherever the host has put them meanwhile (sorted, moved,
    // behind a list read in, before the rows of a drop or of another add, which looks up these
    // too). Rows the end leaves are saved without a length, to be looked up when read back.
    quint64 edition = list_->Edition();
    for (int row = list_->NextToLookUp(0); row >= 0 && !EndAsked();) {
        report.step(9, [&] {
            list_->lookItem(row);
            AddingTurn();
        });
        const bool moved = list_->Edition() != edition;
        edition = list_->Edition();
        row = list_->NextToLookUp(moved ? 0 : row + 1);
    }
}

bool UserList::fnChangeSong(int index) {
    ErrorReport report(QStringLiteral("UserList->ChangeSong"));
    bool played = false;
    // The mark shows before the song takes its time to open.
    report.step(1, [&] { list_->SetCurrentPlaying(index); });
    const EventsMidway midway;
    report.step(2, [] { LetEventsRun(); });
    if (EndAsked()) return false; // the end waits for this hand-over
    report.step(3, [&] { played = PlayRow(PlaylistSongList(), index); });
    report.step(4, [&] {
        if (!played) TellGone(this, list_->ListPath(index));
    });
    return played;
}

// The list has already drawn its cursor row as playing; `playingBefore` is the row it replaced.
void UserList::ListDblClick(int playingBefore) {
    ErrorReport report(QStringLiteral("UserList->DblClick"));
    const int cursor = list_->ListIndex();
    list_->SetCurrentPlaying(playingBefore);
    if (cursor < 0) return;
    // No song change while the voice is recorded or the lyrics editor is open.
    if (IsRecording || EditorOpen) {
        list_->SetListIndex(cursor);
        return;
    }
    report.step(2, [&] { fnChangeSong(cursor); });
}

void UserList::ListMouseDown(int button) {
    form<Player>().raise();
    raise();
    if (button == 2) form<MENUS>().ListMenu()->popup(QCursor::pos());
}

bool UserList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_) {
        if (event->type() == QEvent::FocusIn) listFocused_ = true;
        if (event->type() == QEvent::FocusOut) listFocused_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// The list keeps the keys it moves and removes rows with; every other key of the list comes on
// to the window.
void UserList::keyPressEvent(QKeyEvent* event) {
    KeyDown(KeyCode(*event), ShiftMask(event->modifiers()));
}

void UserList::KeyDown(int keyCode, int shift) {
    if (keyCode >= 96 && keyCode <= 105) AddTypedDigit(keyCode);
    if (keyCode >= 48 && keyCode <= 57) AddTypedDigit(keyCode + 48);
    if (keyCode == Qt::Key_3 && shift == AltKey) {
        form<Player>().getinfo();
        return;
    }
    switch (keyCode) {
    case 46:
        if (list_->ListIndex() > -1) list_->RemoveItem();
        break;
    case Qt::Key_C: PauseSong(); break;
    case Qt::Key_X: PlaySong(false); break;
    case Qt::Key_V: StopSong(); break;
    case Qt::Key_Z: form<Player>().WSTECZ(); break;
    case Qt::Key_B: form<Player>().DALEJ(); break;
    case Qt::Key_K: ShowKaraokeDetails(this); break;
    case Qt::Key_M:
        if (!IsRecording) form<MidiEq>().Equ().SetMicro();
        break;
    case Qt::Key_R: ToggleRecord(); break;
    case Qt::Key_S: ToggleVoice(); break;
    default: break;
    }
}

void UserList::WheelMoved(int delta, int, int) {
    if (!listFocused_) return;
    if (delta >= 0)
        list_->ScrollUp();
    else
        list_->ScrollDown();
}

} // namespace canterel
