#include "player/PlaylistWalk.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/SongList.h"
#include "engine/Transport.h"
#include "player/Player.h"
#include "player/PlayerShutdown.h"
#include "player/SessionEnd.h"
#include "player/WalkTurnHold.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace canterel {

namespace {

// The longest the walk holds the window before it lets it answer.
constexpr qint64 BreathEveryMs = 40;

QString FileName(const QString& path) {
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

bool HoldsOnlyAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

PlaylistWalk::PlaylistWalk(ErrorReport& report, SongList& list, Player& player)
    : report_(report), list_(list), player_(player), edition_(list.Edition()),
      editorOpen_(EditorOpen), recording_(IsRecording) {
    sinceBreath_.start();
}

bool PlaylistWalk::Reached(int row, int line) {
    WalkTurnHold();
    if (!goesOn()) return true;
    // Another song starts: what was told about the songs before ends once, here; what the walk
    // passes over is told under the song it reaches.
    if (std::exchange(first_, false)) player_.EndSongNotices();
    const QString path = list_.ListPath(row);
    if (!QFileInfo::exists(path)) {
        passNotThere(path, line);
        return false;
    }
    RowOutcome outcome = RowOutcome::NotOpened;
    report_.step(line, [&] { outcome = PassRow(list_, row); });
    if (outcome == RowOutcome::Played) {
        // The editor opened while the song opened: it rewinds and stops under the editor.
        if (EditorOpen && !editorOpen_) report_.step(line, [] { StopSong(); });
        tellPassedOver();
        return true;
    }
    damaged_ = damaged_ || outcome == RowOutcome::PassedOver;
    const QString name = FileName(path);
    if (name.isEmpty()) return false;
    passed_.Add(name);
    // The song that played may have gone meanwhile.
    if (QFileInfo::exists(path))
        unread_.Add(name);
    else
        gone_.Add(path);
    return false;
}

// As an open that fails, without the open: the song the walk leaves is closed and no row is
// marked, once, since after that no song is open. Only a name that holds more than ASCII can be
// there under other bytes; it is looked for.
void PlaylistWalk::passNotThere(const QString& path, int line) {
    if (std::exchange(leaving_, false))
        report_.step(line, [this] {
            CloseSong();
            list_.SetCurrentPlaying(-1);
        });
    const QString name = FileName(path);
    if (name.isEmpty()) return;
    passed_.Add(name);
    const QString why = HoldsOnlyAscii(name) ? QString() : ForeignNameReason(path);
    if (why.isEmpty())
        gone_.Add(path);
    else
        unread_.Add(name, why);
}

void PlaylistWalk::tellPassedOver() {
    if (passed_.IsEmpty()) return;
    player_.ShowNotice(
        GetText(QStringLiteral("SongPassedOver")).arg(passed_.Lines().join(QStringLiteral(", "))));
}

void PlaylistWalk::NothingPlays(int line) {
    if (stopped_) return;
    report_.step(line, [] {
        CloseSong();
        EndRecordingWithoutSong();
    });
    if (passed_.IsEmpty()) return;
    // A file that is not there is said to be gone, not unreadable.
    QStringList told;
    if (!unread_.IsEmpty()) told << GetText(QStringLiteral("ErrorAudioRead")) << unread_.Lines();
    if (!gone_.IsEmpty())
        told << GetText(gone_.Count() == 1 ? QStringLiteral("ErrorFileGone")
                                           : QStringLiteral("ErrorFilesGone"))
             << gone_.Lines();
    CurrentDialogs().messageBox(&player_, AppName, told.join(QStringLiteral("\r\n")),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

bool PlaylistWalk::goesOn() {
    if (stopped_) return false;
    stopped_ = !breathe();
    // As the end of a song with the editor open: back to the start, stopped (with no song open,
    // a recording left armed ends).
    if (stopped_ && !AppClosing && !EndAsked() && hostBegan())
        report_.step(70, [] {
            StopSong();
            EndRecordingWithoutSong();
        });
    return !stopped_;
}

// Now and then the window answers (a repaint, the close button, an end signal). False when the
// walk is to stop there: the program ends, the host changed the song or the rows meanwhile (what
// the host did stands), or opened the editor or started a recording. The program's end is asked
// for first: the windows may be going.
bool PlaylistWalk::breathe() {
    if (AppClosing || EndAsked()) return false;
    if (!sinceBreath_.hasExpired(BreathEveryMs)) return true;
    const quint64 song = SongSerial();
    LetEventsRun();
    sinceBreath_.restart();
    return !AppClosing && !EndAsked() && SongSerial() == song && list_.Edition() == edition_ &&
           !hostBegan();
}

// The host opened the lyrics editor or started a recording since the walk began.
bool PlaylistWalk::hostBegan() const {
    return (EditorOpen && !editorOpen_) || (IsRecording && !recording_);
}

} // namespace canterel
