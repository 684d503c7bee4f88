// The MIDI player's song: opened into the performance and closed, its readers, its volume.
#include "engine/MidiPlayer.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "engine/MP3Class.h"
#include "engine/MidiPorts.h"
#include "engine/PlaybackNotice.h"
#include "engine/PlaybackState.h"
#include "engine/clsVolume.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiLyricsSearch.h"
#include "midi/MidiSettingsBlock.h"
#include "platform/audio/AudioEngine.h"
#include "platform/midi/SoundFont.h"
#include "platform/shell/EndSignals.h"
#include "platform/text/LeadingNumber.h"
#include "settings/ThemeClass.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

namespace canterel {

namespace {

namespace audio = platform::audio;
namespace midi = platform::midi;

std::unique_ptr<MidiPlayer>& programPlayer() {
    static std::unique_ptr<MidiPlayer> player;
    return player;
}

// The open song's file, which a missing or short copy stands for.
QString openSongPath() {
    return CurrentTag ? CurrentTag->Filename() : QString();
}

} // namespace

MidiPlayer& UseMidiPlayer() {
    std::unique_ptr<MidiPlayer>& player = programPlayer();
    if (!player) player = std::make_unique<MidiPlayer>();
    return *player;
}

void CloseMidiPlayer() {
    programPlayer().reset();
}

MidiPlayer::MidiPlayer() = default;

MidiPlayer::~MidiPlayer() {
    ErrorReport report(QStringLiteral("MidiEq->Unload"));
    report.step(2, [this] {
        CloseDevice();
        ZeroVariables();
    });
    audio::RemoveRenderSource(synthSource_);
}

bool MidiPlayer::ReadFile(const QString& path) {
    if (!song_.ReadFile(path, openSongPath())) return false;
    showSongChannels();
    ReadMidi();
    return true;
}

void MidiPlayer::GetMidi0(const QString& name) {
    song_.GetMidi0(name.isEmpty() ? openSongPath() : name);
}

namespace {

midi::SynthSettings synthSettings() {
    return {midi::FindSoundFont(), false};
}

} // namespace

// The song is read for its instruments as the player will play it: its MIDI data only, as one
// track (the same channel messages in the same order).
void MidiPlayer::PrepareSynthesizer(const QString& path) {
    midi::Performance::Prepare(synthSettings(), [path] {
        QByteArray file;
        if (!ReadMidiFileBytes(path, file)) return std::vector<midi::PresetNumber>();
        const std::optional<midi::SmfFile> song = midi::readSmf(MidiDataBeforeSettings(file)).file;
        return song ? midi::SongPresets(song->mergedEvents()) : std::vector<midi::PresetNumber>();
    });
}

void MidiPlayer::Initialize() {
    if (!performance_) {
        QString problem;
        performance_ = midi::Performance::Create(synthSettings(), problem);
        if (!performance_) {
            // Nothing sounds and no time passes: said at every MIDI song.
            CurrentDialogs().messageBox(
                nullptr, AppName, QStringLiteral("MIDI songs cannot be played: %1.").arg(problem),
                MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
        if (!problem.isEmpty() && !soundFontMissingSaid_) {
            soundFontMissingSaid_ = true;
            CurrentDialogs().messageBox(
                nullptr, AppName, QStringLiteral("MIDI songs play silently: %1.").arg(problem),
                MessageIcon::Exclamation, MessageButtons::Ok);
        }
    }
    // The output may have been reopened since: the synthesizer joins the mix afresh.
    audio::RemoveRenderSource(synthSource_);
    synthSource_ = audio::AddRenderSource(performance_);
    performance_->setOutputLatency(audio::GetOutputReport().latency);
    performance_->setOutput(BindMidiPort(Theme ? Theme->MidiDevice() : -1));
}

void MidiPlayer::CloseDevice() {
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
    clearStrips();
    ResetKnobs();
}

void MidiPlayer::ZeroVariables() {
    MidiSyllables.Clear();
    song_.ClearChannelValues();
    ResetKnobs();
}

qint32 MidiPlayer::GetMidiPoint(const QString& path) {
    QByteArray file;
    return ReadMidiFileBytes(path, file) ? SettingsBlockPoint(file) : SettingsBlockPoint({});
}

void MidiPlayer::GetCustomMidi(const QString& path) {
    QByteArray file;
    CustomMidiText = ReadMidiFileBytes(path, file) ? SettingsBlockText(file) : QByteArray();
}

void MidiPlayer::openmusic(const QString& path) {
    song_.LyricsFound = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CloseDevice();
    // A song that cannot be read plays on no channel (not on the previous song's).
    for (MidiChannelSettings& record : song_.ChannelSettings)
        record.Absent = -1;
    GetCustomMidi(path);
    // The lyrics search reads and parses the song once, through the model; an error there
    // ends only the lyrics. It comes before the synthesizer is taken, which may still be in the
    // making for the first song.
    ErrorReport lyrics(QStringLiteral("MidiEq->openmusic"));
    lyrics.step(0, [&] {
        // The song's open tells the karaoke window of the lyrics once, after the whole search.
        const HeldKaraokeNotice held;
        if (!SearchMidiLyrics(song_, path, LyricDisplayOn).fromMidi || !LyricDisplayOn) return;
        PlaybackNotice& windows = PlaybackWindows();
        windows.ClearLyrics();
        windows.ClearNewLyrics();
        TellKaraokeWindow(); // held: only the font is refitted, when the setting asks for it
        CurrentSyllable = 0;
    });
    if (lyrics.failures() > 0) ResetMain();
    // After an end signal the program is to be gone: the song is not made ready to play.
    const auto ending = [] {
        if (!platform::EndSignalCame()) return false;
        QGuiApplication::restoreOverrideCursor();
        return true;
    };
    if (ending()) return;
    Initialize();
    // The synthesizer plays that parse of the MIDI data as one track, so that it, the clock and
    // the lyrics count the same ticks; the settings block never reaches it.
    const std::optional<midi::SmfFile>& song = song_.SongFile;
    if (performance_ && song)
        performance_->load(*song);
    else if (performance_)
        performance_->load(QByteArray());
    if (ending()) return;
    // The strips show the song's channels; then the settings kept in the song file apply.
    showSongChannels();
    ReadMidi();
    GetMidiAll(song ? &*song : nullptr);
    SetMasterTempo(1.0);
    MidiPosition = 0;
    setMasterVolume(static_cast<int>(std::floor(double(SongVolume) * 100)));
    DeviceOpen = true;
    QGuiApplication::restoreOverrideCursor();
}

void MidiPlayer::setMasterVolume(int n) {
    if (!performance_) return;
    const double hundredthsOfDb = n * 42.0 - 3000.0; // -30 dB to +12 dB
    performance_->setGain(std::pow(10.0, hundredthsOfDb / 2000.0));
}

void MidiPlayer::SetMidiVolume() {
    if (!DeviceOpen) return;
    const double v = SongVolume;
    setMasterVolume(static_cast<int>(platform::RoundHalfEven(v * 100)));
    // The sound card's synthesizer line follows too (a port to an outside synthesizer plays
    // through it).
    ChangeMidiVol(v);
}

void MidiPlayer::ChangeMidiVol(double vval) {
    UseVolumeMixer().SetMidiLevel(vval);
}

} // namespace canterel
