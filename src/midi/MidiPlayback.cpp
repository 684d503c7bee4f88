// The MIDI player's song: opening it with its lyrics, and its clock through play, pause, seek
// and close.
#include "core/Forms.h"
#include "core/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiLyricsSearch.h"
#include "midi/MidiEq.h"
#include "player/Player.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace canterel {

qint16 SelectedMidiChannel = -1;

namespace {
// The knobs' neutral place, in the window's units.
constexpr int KnobNeutralLeft = 109;

constexpr qint16 MidiStopped = 0;
constexpr qint16 MidiPlaying = 1;
constexpr qint16 MidiPaused = 2;
} // namespace

// An empty path plays the song already open: openmusic is skipped, so songOrigin_ keeps its value
// and PlayMidi goes on from there.
void MidiEq::ChangeMidi(const QString& path) {
    if (!MidiMode) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectedMidiChannel = -1;
    if (!path.isEmpty()) openmusic(path);
    ResetTempoKnobs();
    form<Player>().mmTimer()->start();
    StartPositionClock();
    form<Player>().Light(0, 1);
    PlayState = StatePlaying;
    PlayMidi(false);
    QApplication::restoreOverrideCursor();
}

void MidiEq::openmusic(const QString& path) {
    // Stops the clock and sets it to 0 first, so that PlayMidi later starts the new song from its
    // beginning.
    CloseDevice();
    // The song's open tells the karaoke window of the lyrics once, after the whole search.
    const HeldKaraokeNotice held;
    if (!SearchMidiLyrics(song_, path).fromMidi || !LyricDisplayOn) return;
    Lyric& window = form<Lyric>();
    window.ClearLyrics();
    window.ClearNewLyrics();
    if (Theme->LyricsFitFont()) window.FitLyrics();
    CurrentSyllable = 0;
}

void MidiEq::PlayMidi(bool stopAtOnce) {
    running_.start();
    playState_ = MidiPlaying;
    form<Player>().mmTimer()->start();
    StartPositionClock();
    if (stopAtOnce) PauseMidi();
}

// MidiTime adds the running time only while the state is MidiPlaying, so it must be read before
// the state changes; with an origin of 10 s and 2500 ms run, 12.5 is kept.
void MidiEq::PauseMidi() {
    songOrigin_ = MidiTime();
    playState_ = MidiPaused;
}

// Restarting the timer keeps time already run from being counted on top of the new origin. A
// position past the end is stored as given and cut by MidiTime.
void MidiEq::SetMidiPosition(double seconds) {
    songOrigin_ = std::max(0.0, seconds);
    running_.start();
}

double MidiEq::MidiTime() const {
    double seconds = songOrigin_;
    if (playState_ == MidiPlaying) seconds += running_.elapsed() / 1000.0;
    // A SongLength of 0 or less sets no upper limit.
    if (SongLength > 0) seconds = std::min(seconds, SongLength);
    return std::max(0.0, seconds);
}

void MidiEq::CloseDevice() {
    playState_ = MidiStopped;
    songOrigin_ = 0;
    song_.ClearChannelValues();
}

void MidiEq::ResetTempoKnobs() {
    tmp_->move(KnobNeutralLeft, tmp_->y());
    trn_->move(KnobNeutralLeft, trn_->y());
}

} // namespace canterel
