// The MIDI player: a song opened into the performance, played, paused, sought and closed, with
// the song time the position clock reads and the end the player timer asks for.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "midi/MidiLyricsSearch.h"
#include "lyrics/MidiSongData.h"
#include "controls/GetMidiAll.h"
#include "controls/MidiEq.h"
#include "controls/MidiPanel.h"
#include "engine/MidiPorts.h"
#include "midi/MidiSettingsBlock.h"
#include "controls/advance.h"
#include "controls/equalizer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/midi/SoundFont.h"
#include "platform/text/LeadingNumber.h"
#include "player/Player.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace canterel {

qint16 SelectedMidiChannel = -1;

namespace {

namespace audio = platform::audio;
namespace midi = platform::midi;

constexpr qint64 MusicTimePerQuarter = 768;
// A song resumed at its very end starts this much music time before it.
constexpr qint32 EndBackOff = 10;

bool isAbsent(const MidiChannelSettings& channel) {
    return channel.Absent == -1;
}

} // namespace

qint32 MidiEq::songLength() const {
    return performance_ ? musicTimeOf(performance_->lengthTicks()) : 0;
}

qint32 MidiEq::musicTimeOf(std::uint32_t tick) const {
    const int division = performance_ ? performance_->division() : 0;
    if (division <= 0) return 0; // no song, or a division in frames (no quarter notes)
    return static_cast<qint32>(std::min<qint64>(tick * MusicTimePerQuarter / division, INT32_MAX));
}

std::uint32_t MidiEq::tickOf(qint32 musicTime) const {
    const int division = performance_ ? performance_->division() : 0;
    return static_cast<std::uint32_t>(std::max<qint64>(0, musicTime) * division /
                                      MusicTimePerQuarter);
}

void MidiEq::Initialize() {
    if (!performance_) {
        QString problem;
        performance_ = midi::Performance::Create({midi::FindSoundFont(), false}, problem);
        if (!problem.isEmpty() && !soundFontMissingSaid_) {
            soundFontMissingSaid_ = true;
            CurrentDialogs().messageBox(this, AppName,
                                        QStringLiteral("MIDI songs play silently: %1.").arg(problem),
                                        MessageIcon::Exclamation, MessageButtons::Ok);
        }
        if (!performance_) return;
    }
    // The output may have been reopened since: the synthesizer joins the mix afresh.
    audio::RemoveRenderSource(synthSource_);
    synthSource_ = audio::AddRenderSource(performance_);
    performance_->setOutputLatency(audio::GetOutputReport().latency);
    performance_->setOutput(BindMidiPort(Theme ? Theme->MidiDevice() : -1));
}

void MidiEq::CloseDevice() {
    if (DeviceOpen) {
        if (performance_) {
            performance_->stop();
            performance_->load(QByteArray());
        }
        audio::RemoveRenderSource(synthSource_);
        synthSource_ = 0;
        PlayStateMidi = MidiPlayState::Stopped;
        ZeroVariables();
        DeviceOpen = false;
    }
    panel_->Reset();
    ResetTempoKnobs();
}

void MidiEq::ZeroVariables() {
    MidiSyllables.Clear();
    song_.ClearChannelValues();
    ResetTempoKnobs();
}

qint32 MidiEq::GetMidiPoint(const QString& path) {
    QByteArray file;
    return ReadMidiFileBytes(path, file) ? SettingsBlockPoint(file) : SettingsBlockPoint({});
}

void MidiEq::GetCustomMidi(const QString& path) {
    QByteArray file;
    CustomMidiText = ReadMidiFileBytes(path, file) ? SettingsBlockText(file) : QByteArray();
}

void MidiEq::openmusic(const QString& path) {
    song_.LyricsFound = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CloseDevice();
    // A song that cannot be read plays on no channel (not on the previous song's).
    for (MidiChannelSettings& record : song_.ChannelSettings)
        record.Absent = -1;
    GetCustomMidi(path);
    Initialize();
    // The lyrics search reads and parses the song once, through the model; an error there
    // ends only the lyrics.
    ErrorReport lyrics(QStringLiteral("MidiEq->openmusic"));
    lyrics.step(0, [&] {
        // The song's open tells the karaoke window of the lyrics once, after the whole search.
        const HeldKaraokeNotice held;
        if (!SearchMidiLyrics(song_, path, LyricDisplayOn).fromMidi || !LyricDisplayOn) return;
        Lyric& window = form<Lyric>();
        window.ClearLyrics();
        window.ClearNewLyrics();
        if (Theme->LyricsFitFont()) window.FitLyrics();
        CurrentSyllable = 0;
    });
    if (lyrics.failures() > 0) ResetMain();
    // The synthesizer plays that parse of the MIDI data as one track, so that it, the clock and
    // the lyrics count the same ticks; the settings block never reaches it.
    const std::optional<midi::SmfFile>& song = song_.SongFile;
    if (performance_) performance_->load(song ? midi::writeSmfFormat0(*song) : QByteArray());
    // The strips show the song's channels; then the settings kept in the song file apply.
    showSongChannels();
    ReadMidi();
    GetMidiAll(song ? &*song : nullptr);
    SetMasterTempo(1.0);
    MidiPosition = 0;
    setMasterVolume(static_cast<int>(std::floor(double(SongVolume) * 100)));
    DeviceOpen = true;
    QApplication::restoreOverrideCursor();
}

void MidiEq::setMasterVolume(int n) {
    if (!performance_) return;
    const double hundredthsOfDb = n * 42.0 - 3000.0; // -30 dB to +12 dB
    performance_->setGain(std::pow(10.0, hundredthsOfDb / 2000.0));
}

void MidiEq::SetMidiVolume() {
    if (!DeviceOpen) return;
    const double v = SongVolume;
    setMasterVolume(static_cast<int>(platform::RoundHalfEven(v * 100)));
    // The sound card's synthesizer line follows too (a port to an outside synthesizer plays
    // through it).
    equ_->ChangeMidiVol(v);
}

void MidiEq::fixChannelRules() {
    if (!performance_) return;
    performance_->unfixAll();
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& channel = song_.ChannelSettings[c];
        if (isAbsent(channel)) continue;
        using Fixed = midi::ChannelRules::Fixed;
        if (channel.SendInstrument) performance_->fix(c, Fixed::Program, channel.Instrument);
        if (channel.SendVolume) performance_->fix(c, Fixed::Volume, channel.Volume);
        if (channel.SendBalance) performance_->fix(c, Fixed::Balance, channel.Balance);
    }
}

void MidiEq::SetChannels() {
    if (!performance_) return;
    fixChannelRules();
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& channel = song_.ChannelSettings[c];
        if (isAbsent(channel)) continue;
        if (channel.SendInstrument) performance_->send(midi::MidiMessage::program(c, channel.Instrument));
        if (channel.SendVolume)
            performance_->send(midi::MidiMessage::controller(c, midi::ControllerVolume, channel.Volume));
        if (channel.SendBalance)
            performance_->send(
                midi::MidiMessage::controller(c, midi::ControllerBalance, channel.Balance));
    }
}

void MidiEq::PlayMidi(bool StopAfter) {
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
        form<Player>().mmTimer()->start();
        StartPositionClock();
    });
    if (StopAfter) report.step(8, [&] { StopMidi(); });
    report.step(9, [&] { SetChannels(); });
}

void MidiEq::ChangeMidi(const QString& path) {
    if (!MidiMode) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorReport report(QStringLiteral("MidiEq->ChangeMidi"));
    SelectedMidiChannel = -1;
    if (!path.isEmpty()) report.step(3, [&] { openmusic(path); });
    MidiPosition = 0;
    // The new song's open put the thumbs to the centre, or to its stored transposition.
    if (path.isEmpty()) ResetTempoKnobs();
    report.step(4, [&] { advan_->ResetBalance(); });
    report.step(6, [&] { PlayMidi(false); });
    report.step(8, [&] {
        form<Player>().Light(0, 1);
        form<Player>().Light(1, 0);
        form<Player>().Light(2, 0);
        PlayState = StatePlaying;
    });
    QApplication::restoreOverrideCursor();
}

void MidiEq::PauseMidi() {
    if (!DeviceOpen || !performance_) return;
    MidiPosition = musicTimeOf(performance_->position());
    performance_->stop();
    PlayStateMidi = MidiPlayState::Paused;
}

void MidiEq::StopMidi() {
    if (!DeviceOpen || !performance_) return;
    performance_->stop();
    MidiPosition = 0;
    PlayStateMidi = MidiPlayState::Stopped;
}

void MidiEq::SetMidiPosition(double fraction) {
    if (!DeviceOpen) return;
    const MidiPlayState before = PlayStateMidi;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    MidiPosition = static_cast<qint32>(std::floor(songLength() * f));
    PlayMidi(false);
    if (before == MidiPlayState::Paused) PauseMidi();
}

double MidiEq::MidiTime() const {
    return DeviceOpen && performance_ ? performance_->songSeconds() : 0.0;
}

bool MidiEq::CheckEnd() const {
    return MidiMode && DeviceOpen && performance_ &&
           musicTimeOf(performance_->position()) >= songLength();
}

void MidiEq::SetMasterTempo(double factor) {
    if (performance_) performance_->setTempoFactor(factor);
}

double MidiEq::MasterTempo() const {
    return performance_ ? performance_->tempoFactor() : 1.0;
}

void MidiEq::TransposeChannels(int semitones) {
    if (!performance_) return;
    for (int c = 0; c < MidiChannelCount; ++c)
        if (c != midi::DrumChannel && !isAbsent(song_.ChannelSettings[c]))
            performance_->setTransposition(c, semitones);
}


} // namespace canterel
