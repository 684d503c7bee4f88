// The MIDI player's transport: the song played, paused, sought and stopped, its tempo and key,
// with the song time the position clock reads and the end the player timer asks for.
#include "core/ErrorReport.h"
#include "engine/MidiPlayer.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/Transport.h"
#include "platform/text/LeadingNumber.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

namespace midi = platform::midi;

constexpr qint64 MusicTimePerQuarter = 768;
// A song resumed at its very end starts this much music time before it.
constexpr qint32 EndBackOff = 10;

} // namespace

// A stored or dragged transposition, -32 to 32, in semitones (-10 to 10).
int MidiSemitones(int offset) {
    return static_cast<int>(platform::RoundHalfEven(2.0 * offset / 6.4));
}

qint32 MidiPlayer::songLength() const {
    return performance_ ? musicTimeOf(performance_->lengthTicks()) : 0;
}

qint32 MidiPlayer::musicTimeOf(std::uint32_t tick) const {
    const int division = performance_ ? performance_->division() : 0;
    if (division <= 0) return 0; // no song, or a division in frames (no quarter notes)
    return static_cast<qint32>(std::min<qint64>(tick * MusicTimePerQuarter / division, INT32_MAX));
}

// A seek's place: the music time heard `seconds` into the song, counted through its tempo
// changes (the ticks' share of the song is not its time's share when the tempo changes).
qint32 MidiPlayer::musicTimeAt(double seconds) const {
    const int division = performance_ ? performance_->division() : 0;
    if (division <= 0) return 0;
    // The tick a seek lands on is the one the time falls in, also when the sum comes out a hair
    // below a whole tick.
    const double musicTime = performance_->tickAt(seconds) * MusicTimePerQuarter / division + 1e-6;
    return static_cast<qint32>(std::clamp(std::floor(musicTime), 0.0, double(INT32_MAX)));
}

std::uint32_t MidiPlayer::tickOf(qint32 musicTime) const {
    const int division = performance_ ? performance_->division() : 0;
    return static_cast<std::uint32_t>(std::max<qint64>(0, musicTime) * division /
                                      MusicTimePerQuarter);
}

void MidiPlayer::PlayMidi(bool StopAfter) {
    if (!DeviceOpen || !performance_) return;
    ErrorReport report(QStringLiteral("MidiEq->PlayMidi"));
    report.step(2, [&] {
        if (MidiPosition >= songLength()) MidiPosition = std::max(0, MidiPosition - EndBackOff);
    });
    report.step(3, [&] {
        fixChannelRules(); // the chase at the start point already keeps the user's values
        performance_->play(tickOf(MidiPosition));
        PlayStateMidi = MidiPlayState::Playing;
    });
    report.step(5, [&] { SetMidiVolume(); });
    report.step(7, [&] {
        PlaybackWindows().StartTimer(PlayerTimer::Song);
        StartPositionClock();
    });
    if (StopAfter) report.step(8, [&] { StopMidi(); });
    report.step(9, [&] { SetChannels(); });
}

void MidiPlayer::ChangeMidi(const QString& path) {
    if (!MidiMode) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorReport report(QStringLiteral("MidiEq->ChangeMidi"));
    SelectedMidiChannel = -1;
    if (!path.isEmpty()) report.step(3, [&] { openmusic(path); });
    MidiPosition = 0;
    // The new song's open put the thumbs to the centre, or to its stored transposition.
    if (path.isEmpty()) ResetKnobs();
    report.step(4, [&] { emit BalanceReset(); });
    report.step(6, [&] { PlayMidi(false); });
    report.step(8, [&] {
        PlaybackNotice& player = PlaybackWindows();
        player.Light(0, 1);
        player.Light(1, 0);
        player.Light(2, 0);
        EnterPlaying();
    });
    QGuiApplication::restoreOverrideCursor();
}

void MidiPlayer::PauseMidi() {
    if (!DeviceOpen || !performance_) return;
    MidiPosition = musicTimeOf(performance_->position());
    performance_->stop();
    PlayStateMidi = MidiPlayState::Paused;
}

void MidiPlayer::StopMidi() {
    if (!DeviceOpen || !performance_) return;
    performance_->stop();
    MidiPosition = 0;
    PlayStateMidi = MidiPlayState::Stopped;
}

void MidiPlayer::SetMidiPosition(double fraction) {
    if (!DeviceOpen) return;
    const MidiPlayState before = PlayStateMidi;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    MidiPosition = performance_ ? musicTimeAt(f * performance_->lengthSeconds()) : 0;
    PlayMidi(false);
    if (before == MidiPlayState::Paused) PauseMidi();
}

double MidiPlayer::MidiTime() const {
    return DeviceOpen && performance_ ? performance_->songSeconds() : 0.0;
}

bool MidiPlayer::CheckEnd() const {
    return MidiMode && DeviceOpen && performance_ &&
           musicTimeOf(performance_->position()) >= songLength();
}

void MidiPlayer::SetMasterTempo(double factor) {
    if (performance_) performance_->setTempoFactor(factor);
}

double MidiPlayer::MasterTempo() const {
    return performance_ ? performance_->tempoFactor() : 1.0;
}

void MidiPlayer::TransposeChannels(int semitones) {
    if (!performance_) return;
    for (int c = 0; c < MidiChannelCount; ++c)
        if (c != midi::DrumChannel && !song_.ChannelSettings[c].absent())
            performance_->setTransposition(c, semitones);
}

void MidiPlayer::SetTranspose(qint16 offset) {
    TransposeOffset = offset;
    emit TransposeShown(offset);
    TransposeChannels(MidiSemitones(offset));
}

// The offsets go with the thumbs, so that a song saved next keeps no key it does not play in.
void MidiPlayer::ResetKnobs() {
    TransposeOffset = 0;
    TempoOffset = 0;
    emit KnobsReset();
}

} // namespace canterel
