// The player timer (progress, time display, the end of a song), the typed playlist number, and
// next and previous over the playlist.
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "settings/ThemeClass.h"
#include "editor/Editor.h"
#include "engine/AudioPosition.h"
#include "engine/MidiPlayer.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/RecordingControl.h"
#include "engine/SongChoice.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "player/PlaylistWalk.h"
#include "player/SongList.h"
#include "playlist/UserList.h"
#include "ui/Forms.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

namespace canterel {

namespace {

constexpr int TypedNumberWait = 10; // ticks of 100 ms after the first digit

// The open song's length in seconds: the MIDI song's, or the song stream's.
double songSeconds() {
    if (MidiMode) return SongLength;
    if (Stream == 0) return 0;
    const qint64 bytes = platform::audio::ChannelLength(Stream);
    return bytes > 0 ? platform::audio::BytesToSeconds(Stream, bytes) : 0;
}

// The row that holds the open song: CurrentIndex while it still does, else the first row with
// the song's path (rows may have moved since it opened), else CurrentIndex.
int playingRow(const SongList& list) {
    if (CurrentFile.isEmpty() || list.ListPath(CurrentIndex) == CurrentFile) return CurrentIndex;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.ListPath(row) == CurrentFile) return row;
    return CurrentIndex;
}

// With the lyrics editor open next and previous only rewind; with no rows they close the song.
// True when there are rows to walk.
bool walkable(ErrorReport& report, const SongList& list) {
    if (EditorOpen) {
        report.step(10, [] { StopSong(); });
        return false;
    }
    if (list.ListCount() > 0) return true;
    report.step(20, [] {
        CloseSong();
        EndRecordingWithoutSong();
    });
    return false;
}

// The only row of the list opens, or the song closes.
void openOnlyRow(PlaylistWalk& walk) {
    if (!walk.Reached(0, 30)) walk.NothingPlays(40);
}

} // namespace

void Player::mmTimerTick() {
    const double length = songSeconds();
    // A thumb the user holds stays under the pointer.
    if (length > 0 && !Progress().Dragging())
        Progress().setValue(static_cast<float>(CurrentPosition / length));
    const bool open = Stream != 0 || MidiMode;
    // The MIDI player is asked on every tick: a MIDI song of no length has ended at once. A song
    // stream that stops short of its length (its file cut or damaged) ends the song as its end.
    const StreamRun run = SongStreamRun();
    if (!UseMidiPlayer().CheckEnd() && !(open && CurrentPosition >= length) &&
        run == StreamRun::Going) {
        ShowSongTime(CurrentPosition, length);
        return;
    }
    // Told under whatever follows: the walk to the next song ends the notices of this one.
    const QString cut =
        run == StreamRun::CutShort
            ? GetText(QStringLiteral("SongCutShort")).arg(QFileInfo(CurrentFile).fileName())
            : QString();
    const bool timeShown = followSongEnd();
    if (!cut.isEmpty()) ShowNotice(cut);
    if (!timeShown) ShowSongTime(CurrentPosition, length);
}

// What follows a song's end: the next row, or the stop. False when the song only stopped and
// the time display is still to show where it ended.
bool Player::followSongEnd() {
    SongList& list = CurrentSongList();
    // The list the host loaded is the one walked: while it is still being read, the song's end
    // waits for its rows (the next tick after they are in).
    if (&list == &PlaylistSongList() && isLoaded<UserList>() && form<UserList>().ReadingList())
        return false;
    if (list.ListCount() == 1 && list.ListPath(0) == CurrentFile) {
        StopSong();
        return true;
    }
    if (Theme && Theme->AutoPlay()) {
        // The next song shows its own time; this song's would stay on a failed open.
        DALEJ();
        return true;
    }
    StopSong();
    return false;
}

void Player::NumListTick() {
    ++TypedNumberTicks;
    if (TypedNumberTicks <= TypedNumberWait) return;
    NumList()->stop();
    ApplyTypedNumber();
}

void Player::DALEJ() {
    // The window answers during a long walk: next and previous leave a walk that runs to itself.
    if (walking_) return;
    const QScopedValueRollback walking(walking_, true);
    ErrorReport report(QStringLiteral("Player->Next"));
    SongList& list = CurrentSongList();
    if (!walkable(report, list)) return;
    PlaylistWalk walk(report, list, *this);
    const int count = list.ListCount();
    if (count == 1) {
        if (list.ListPath(0) != CurrentFile) openOnlyRow(walk);
        return;
    }
    int start = playingRow(list) + 1;
    if (start >= count) start = 0;
    for (int row = start; row < count; ++row)
        if (walk.Reached(row)) return;
    // A song passed over does not end the evening: the walk goes once round the list.
    if (walk.SongPassedOver())
        for (int row = 0; row < start; ++row)
            if (walk.Reached(row)) return;
    walk.NothingPlays(60);
}

void Player::WSTECZ() {
    if (walking_) return;
    const QScopedValueRollback walking(walking_, true);
    ErrorReport report(QStringLiteral("Player->Previous"));
    SongList& list = CurrentSongList();
    if (!walkable(report, list)) return;
    PlaylistWalk walk(report, list, *this);
    const int count = list.ListCount();
    if (count == 1) {
        openOnlyRow(walk);
        return;
    }
    int start = playingRow(list) - 1;
    if (start < 0 || start >= count) start = count - 1;
    for (int row = start; row >= 0; --row)
        if (walk.Reached(row)) return;
    if (walk.SongPassedOver())
        for (int row = count - 1; row > start; --row)
            if (walk.Reached(row)) return;
    walk.NothingPlays(60);
}

} // namespace canterel
