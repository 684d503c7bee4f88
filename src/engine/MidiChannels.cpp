// The MIDI player's channels: the strips of a song just read, the user's volume, balance and
// instrument for a channel, and the channel settings kept in the song file (saved, read back,
// removed, restored).
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "engine/MidiPlayer.h"
#include "engine/PlaybackState.h"
#include "lyrics/MidiSongData.h"
#include "midi/GeneralMidi.h"
#include "midi/MidiSettingsBlock.h"

#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

namespace midi = platform::midi;

// The values a block may give: a strip's volume and balance reach 128.
constexpr qint16 MaxChannelValue = 128;
constexpr qint16 MaxTransposeOffset = 32;

bool midiSongOpen(const MidiPlayer& player) {
    return MidiMode && player.DeviceOpen;
}

qint16 channelValue(qint16 value) {
    return std::clamp<qint16>(value, 0, MaxChannelValue);
}

bool readSongFile(const QString& action, QByteArray& file) {
    if (CurrentTag && ReadMidiFileBytes(CurrentTag->Filename(), file)) return true;
    CurrentDialogs().messageBox(nullptr, AppName,
                                QStringLiteral("%1: %2 cannot be read")
                                    .arg(action, CurrentTag ? CurrentTag->Filename() : QString()),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

// Whether a block's line leaves its channel switched on. The drum channel's "on" field is not
// taken: blocks say "0" for drums a song did not play when it was saved; switched-off drums are
// written on at volume 0, with the volume to come back at after.
bool switchesOn(int channel, const ChannelSetting& line) {
    if (line.SwitchedOffVolume) return false;
    return channel == midi::DrumChannel || line.On != 0;
}

} // namespace

void MidiPlayer::fixChannelRules() {
    if (!performance_) return;
    performance_->unfixAll();
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& channel = song_.ChannelSettings[c];
        if (channel.absent()) continue;
        using Fixed = midi::ChannelRules::Fixed;
        if (channel.SendInstrument) performance_->fix(c, Fixed::Program, channel.Instrument);
        if (channel.SendVolume) performance_->fix(c, Fixed::Volume, channel.Volume);
        if (channel.SendBalance) performance_->fix(c, Fixed::Balance, channel.Balance);
    }
}

void MidiPlayer::SetChannels() {
    if (!performance_) return;
    fixChannelRules();
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& channel = song_.ChannelSettings[c];
        if (channel.absent()) continue;
        if (channel.SendInstrument)
            performance_->send(midi::MidiMessage::program(c, channel.Instrument));
        if (channel.SendVolume)
            performance_->send(
                midi::MidiMessage::controller(c, midi::ControllerVolume, channel.Volume));
        if (channel.SendBalance)
            performance_->send(
                midi::MidiMessage::controller(c, midi::ControllerBalance, channel.Balance));
    }
}

void MidiPlayer::sendNow(const midi::MidiMessage& message) {
    if (!performance_) return;
    fixChannelRules(); // the song's own later values on the channel give way to the user's
    performance_->send(message);
}

void MidiPlayer::showChannel(int channel, bool on, qint16 volume, qint16 balance) {
    strips_[size_t(channel)] = {true, on, volume, balance};
    emit StripShown(channel, true, on, volume, balance);
}

void MidiPlayer::clearStrips() {
    for (Strip& strip : strips_)
        strip.available = strip.on = false;
    emit StripsCleared();
}

void MidiPlayer::KeepStrip(int channel, bool on, qint16 volume, qint16 balance) {
    Strip& strip = strips_[size_t(channel)];
    if (!strip.available) return;
    strip = {true, on, volume, balance};
}

void MidiPlayer::showSongChannels() {
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& record = song_.ChannelSettings[size_t(c)];
        if (record.absent()) continue;
        showChannel(c, true, record.Volume, record.Balance);
        emit InstrumentShown(c, GetPatch(record.Instrument));
    }
    Mute = false;
}

void MidiPlayer::ReadMidi() {
    const std::optional<SettingsBlockLines> lines = ParseSettingsBlock(CustomMidiText);
    if (!lines) return;
    for (int c = 0; c < MidiChannelCount; ++c) {
        const ChannelSetting& line = (*lines)[size_t(c)];
        ApplyChannel(c, switchesOn(c, line), line.SwitchedOffVolume.value_or(line.Volume),
                     line.Balance, line.Instrument);
    }
    const qint32 offset = (*lines)[MidiChannelCount - 1].Transpose;
    SetTranspose(qint16(std::clamp<qint32>(offset, -MaxTransposeOffset, MaxTransposeOffset)));
}

// The drum channel is never given another kit.
void MidiPlayer::ApplyChannel(int channel, bool on, qint16 volume, qint16 balance,
                              qint16 instrument) {
    MidiChannelSettings& record = song_.ChannelSettings[size_t(channel)];
    if (record.absent()) return;
    if (channel != midi::DrumChannel && instrument >= 0 && instrument <= 127) {
        record.SendInstrument = true;
        record.Instrument = instrument;
    }
    record.Volume = channelValue(volume);
    record.SendVolume = true;
    record.Balance = channelValue(balance);
    record.SendBalance = true;
    showChannel(channel, on, record.Volume, record.Balance);
    if (!on) record.Volume = 0; // silent; the strip keeps the stored volume
}

void MidiPlayer::RestoreMidi() {
    if (!midiSongOpen(*this)) return;
    for (int c = 0; c < MidiChannelCount; ++c) {
        MidiChannelSettings& record = song_.ChannelSettings[size_t(c)];
        if (record.absent()) {
            emit InstrumentShown(c, QString());
            continue;
        }
        const ChannelSetting& song = song_.SongChannelDefaults[size_t(c)];
        if (c != midi::DrumChannel) {
            record.SendInstrument = true;
            record.Instrument = song.Instrument;
            sendNow(midi::MidiMessage::program(c, song.Instrument));
            emit InstrumentShown(c, GetPatch(song.Instrument));
        }
        record.SendVolume = true;
        record.Volume = song.Volume;
        sendNow(midi::MidiMessage::controller(c, midi::ControllerVolume, song.Volume));
        record.SendBalance = true;
        record.Balance = song.Balance;
        sendNow(midi::MidiMessage::controller(c, midi::ControllerBalance, song.Balance));
        showChannel(c, true, song.Volume, song.Balance);
    }
    SetTranspose(0);
}

// Replaces the open song's file; a file that cannot be read or replaced stays as it was and the
// user is told why.
bool MidiPlayer::rewriteSongFile(const QString& action, const QByteArray& bytes) {
    const MediaWriteResult written = WriteMediaFile(CurrentTag->Filename(), {bytes});
    if (written.ok) return true;
    CurrentDialogs().messageBox(nullptr, AppName,
                                QStringLiteral("%1: %2").arg(action, written.error),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

// A switched-off channel keeps its strip's volume, to come back at when switched on: written
// "0" with that volume, or, for the drums, whose "0" is not read as off, on at volume 0 (silent
// to every reader) with that volume after.
ChannelSetting MidiPlayer::savedLine(int channel) const {
    const MidiChannelSettings& record = song_.ChannelSettings[size_t(channel)];
    const Strip& strip = ChannelStrip(channel);
    ChannelSetting line{record.Volume, record.Balance, record.Instrument,
                        qint16(ChannelOn(channel) ? 1 : 0), TransposeOffset};
    if (!strip.available || strip.on) return line;
    line.Volume = strip.volume;
    if (channel != midi::DrumChannel) return line;
    line.On = 1;
    line.Volume = 0;
    line.SwitchedOffVolume = strip.volume;
    return line;
}

bool MidiPlayer::SaveMidi() {
    if (!midiSongOpen(*this)) return false;
    const QString action = QStringLiteral("The MIDI settings were not saved");
    QByteArray file;
    if (!readSongFile(action, file)) return false;
    SettingsBlockLines lines;
    for (int c = 0; c < MidiChannelCount; ++c)
        lines[size_t(c)] = savedLine(c);
    return rewriteSongFile(action, FileWithSettingsBlock(file, SettingsBlockBytes(lines)));
}

bool MidiPlayer::RemoveSettings() {
    if (!midiSongOpen(*this)) return false;
    const QString action = QStringLiteral("The MIDI settings were not removed");
    QByteArray file;
    if (!readSongFile(action, file)) return false;
    const std::optional<QByteArray> without = FileWithoutSettingsBlock(file);
    if (!without) return true; // no block: neither the file nor the channels change
    if (!rewriteSongFile(action, *without)) return false;
    RestoreMidi();
    return true;
}

QString MidiPlayer::GetPatch(int program) {
    return GeneralMidiPatchName(program);
}

QString MidiPlayer::GetInstrument(int channel) const {
    return GetPatch(song_.ChannelSettings[size_t(channel)].Instrument);
}

void MidiPlayer::ChangeInstrument(int program) {
    if (SelectedMidiChannel < 0 || SelectedMidiChannel >= MidiChannelCount) return;
    if (program < 0 || program > 127) return;
    MidiChannelSettings& record = song_.ChannelSettings[size_t(SelectedMidiChannel)];
    record.Instrument = qint16(program);
    record.SendInstrument = true;
    sendNow(midi::MidiMessage::program(SelectedMidiChannel, program));
}

void MidiPlayer::chVolume(qint16 channel, qint16 volume) {
    MidiChannelSettings& record = song_.ChannelSettings[size_t(channel)];
    if (!DeviceOpen || record.absent()) return;
    record.Volume = volume;
    record.SendVolume = true;
    sendNow(midi::MidiMessage::controller(channel, midi::ControllerVolume, volume));
}

void MidiPlayer::chBalance(qint16 channel, qint16 balance) {
    MidiChannelSettings& record = song_.ChannelSettings[size_t(channel)];
    if (!DeviceOpen || record.absent()) return;
    record.Balance = balance;
    record.SendBalance = true;
    sendNow(midi::MidiMessage::controller(channel, midi::ControllerBalance, balance));
}

void MidiPlayer::SetBalance(double value) {
    if (!DeviceOpen || !performance_) return;
    const int pan = static_cast<int>(std::floor(value / 20000 * 127));
    for (int c = 0; c < MidiChannelCount; ++c)
        performance_->send(midi::MidiMessage::controller(c, midi::ControllerBalance, pan));
}

} // namespace canterel
