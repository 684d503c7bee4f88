// The player timer (progress, time display, the end of a song), the typed playlist number, and
// next and previous over the playlist.
#include "core/ErrorReport.h"
#include "settings/ThemeClass.h"
#include "editor/Editor.h"
#include "engine/AudioPosition.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/SongChoice.h"
#include "engine/Transport.h"
#include "platform/audio/AudioEngine.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "player/SongList.h"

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
    report.step(20, [] { CloseSong(); });
    return false;
}

bool openWalkedRow(ErrorReport& report, SongList& list, int row) {
    bool opened = false;
    report.step(50, [&] { opened = PlayRow(list, row); });
    return opened;
}

// The only row of the list opens, or the song closes.
void openOnlyRow(ErrorReport& report, SongList& list) {
    bool opened = false;
    report.step(30, [&] { opened = PlayRow(list, 0); });
    if (!opened) report.step(40, [] { CloseSong(); });
}

} // namespace

void Player::mmTimerTick() {
    const double length = songSeconds();
    // A song of no length has no progress and no end to reach.
    if (length > 0) {
        // A thumb the user holds stays under the pointer.
        if (!Progress().Dragging()) Progress().setValue(static_cast<float>(CurrentPosition / length));
        if (CurrentPosition >= length) {
            SongList& list = CurrentSongList();
            if (list.ListCount() == 1 && list.ListPath(0) == CurrentFile) {
                StopSong();
                return;
            }
            if (Theme && Theme->AutoPlay())
                DALEJ();
            else
                StopSong();
        }
    }
    ShowSongTime(CurrentPosition, length);
}

void Player::NumListTick() {
    ++TypedNumberTicks;
    if (TypedNumberTicks <= TypedNumberWait) return;
    NumList()->stop();
    ApplyTypedNumber();
}

void Player::DALEJ() {
    ErrorReport report(QStringLiteral("Player->Next"));
    SongList& list = CurrentSongList();
    if (!walkable(report, list)) return;
    const int count = list.ListCount();
    if (count == 1) {
        if (list.ListPath(0) != CurrentFile) openOnlyRow(report, list);
        return;
    }
    int start = playingRow(list) + 1;
    if (start >= count) start = 0;
    for (int row = start; row < count; ++row)
        if (openWalkedRow(report, list, row)) return;
    report.step(60, [] { CloseSong(); });
}

void Player::WSTECZ() {
    ErrorReport report(QStringLiteral("Player->Previous"));
    SongList& list = CurrentSongList();
    if (!walkable(report, list)) return;
    const int count = list.ListCount();
    if (count == 1) {
        openOnlyRow(report, list);
        return;
    }
    int start = playingRow(list) - 1;
    if (start < 0 || start >= count) start = count - 1;
    for (int row = start; row >= 0; --row)
        if (openWalkedRow(report, list, row)) return;
    report.step(60, [] { CloseSong(); });
}

} // namespace canterel
