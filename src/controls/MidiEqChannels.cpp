// The song's channels in the controls window: the strips of a song just read, the channel
// settings kept in the song file (saved, read back, removed, restored) and the instruments.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "engine/PlaybackState.h"
#include "lyrics/MidiSongData.h"
#include "midi/GeneralMidi.h"
#include "controls/Instrum.h"
#include "controls/MidiEq.h"
#include "controls/MidiPanel.h"
#include "midi/MidiSettingsBlock.h"

#include <QLabel>
#include <QListWidget>
#include <algorithm>

namespace canterel {

namespace {

namespace midi = platform::midi;

// The values a block may give: a strip's volume and balance reach 128.
constexpr qint16 MaxChannelValue = 128;
constexpr qint16 MaxTransposeOffset = 32;

bool midiSongOpen(const MidiEq& window) {
    return MidiMode && window.DeviceOpen;
}

qint16 channelValue(qint16 value) {
    return std::clamp<qint16>(value, 0, MaxChannelValue);
}

} // namespace

void MidiEq::sendNow(const midi::MidiMessage& message) {
    if (!performance_) return;
    fixChannelRules(); // the song's own later values on the channel give way to the user's
    performance_->send(message);
}

void MidiEq::showSongChannels() {
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& record = song_.ChannelSettings[size_t(c)];
        if (record.absent()) continue;
        panel_->SetChannelEnabled(c, true);
        panel_->SetChannelBalance(c, record.Balance);
        panel_->SetChannelVolume(c, record.Volume);
        panel_->InstrumentTooltip(c, GetPatch(record.Instrument));
    }
    panel_->SetMute(false);
}

void MidiEq::ReadMidi() {
    const std::optional<SettingsBlockLines> lines = ParseSettingsBlock(CustomMidiText);
    if (!lines) return;
    for (int c = 0; c < MidiChannelCount; ++c) {
        const ChannelSetting& line = (*lines)[size_t(c)];
        ApplyChannel(c, line.On != 0, line.Volume, line.Balance, line.Instrument);
    }
    const qint32 offset = (*lines)[MidiChannelCount - 1].Transpose;
    SetTranspose(qint16(std::clamp<qint32>(offset, -MaxTransposeOffset, MaxTransposeOffset)));
}

// The drum channel takes only its volume and balance: it is never switched off or given another
// kit.
void MidiEq::ApplyChannel(int channel, bool on, qint16 volume, qint16 balance, qint16 instrument) {
    MidiChannelSettings& record = song_.ChannelSettings[size_t(channel)];
    if (record.absent()) return;
    const bool drums = channel == midi::DrumChannel;
    if (!drums && instrument >= 0 && instrument <= 127) {
        record.SendInstrument = true;
        record.Instrument = instrument;
    }
    record.Volume = channelValue(volume);
    record.SendVolume = true;
    record.Balance = channelValue(balance);
    record.SendBalance = true;
    panel_->SetChannelVolume(channel, record.Volume);
    panel_->SetChannelBalance(channel, record.Balance);
    if (drums) return;
    panel_->SetChannelEnabled(channel, on);
    if (!on) record.Volume = 0; // silent; the strip keeps the stored volume
}

void MidiEq::SetTranspose(qint16 offset) {
    TransposeOffset = offset;
    trn_->move(ThumbCentre + offset, trn_->y());
    labTone_->setText(QString::number(MidiSemitones(offset)));
    TransposeChannels(MidiSemitones(offset));
}

void MidiEq::RestoreMidi() {
    if (!midiSongOpen(*this)) return;
    for (int c = 0; c < MidiChannelCount; ++c) {
        MidiChannelSettings& record = song_.ChannelSettings[size_t(c)];
        if (record.absent()) {
            panel_->InstrumentTooltip(c, QString());
            continue;
        }
        const ChannelSetting& song = song_.SongChannelDefaults[size_t(c)];
        if (c != midi::DrumChannel) {
            record.SendInstrument = true;
            record.Instrument = song.Instrument;
            sendNow(midi::MidiMessage::program(c, song.Instrument));
            panel_->InstrumentTooltip(c, GetPatch(song.Instrument));
        }
        record.SendVolume = true;
        record.Volume = song.Volume;
        sendNow(midi::MidiMessage::controller(c, midi::ControllerVolume, song.Volume));
        record.SendBalance = true;
        record.Balance = song.Balance;
        sendNow(midi::MidiMessage::controller(c, midi::ControllerBalance, song.Balance));
        panel_->SetChannelEnabled(c, true);
        panel_->SetChannelVolume(c, song.Volume);
        panel_->SetChannelBalance(c, song.Balance);
    }
    SetTranspose(0);
}

// Replaces the open song's file; a file that cannot be read or replaced stays as it was and the
// user is told why.
bool MidiEq::rewriteSongFile(const QString& action, const QByteArray& bytes) {
    const MediaWriteResult written = WriteMediaFile(CurrentTag->Filename(), {bytes});
    if (written.ok) return true;
    CurrentDialogs().messageBox(this, AppName, QStringLiteral("%1: %2").arg(action, written.error),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

namespace {

bool readSongFile(QWidget* parent, const QString& action, QByteArray& file) {
    if (CurrentTag && ReadMidiFileBytes(CurrentTag->Filename(), file)) return true;
    CurrentDialogs().messageBox(parent, AppName,
                                QStringLiteral("%1: %2 cannot be read")
                                    .arg(action, CurrentTag ? CurrentTag->Filename() : QString()),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

} // namespace

bool MidiEq::SaveMidi() {
    if (!midiSongOpen(*this)) return false;
    const QString action = QStringLiteral("The MIDI settings were not saved");
    QByteArray file;
    if (!readSongFile(this, action, file)) return false;
    SettingsBlockLines lines;
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiChannelSettings& record = song_.ChannelSettings[size_t(c)];
        lines[size_t(c)] = {record.Volume, record.Balance, record.Instrument,
                            qint16(panel_->GetEnabled(c) ? 1 : 0), TransposeOffset};
    }
    return rewriteSongFile(action, FileWithSettingsBlock(file, SettingsBlockBytes(lines)));
}

bool MidiEq::RemoveSettings() {
    if (!midiSongOpen(*this)) return false;
    const QString action = QStringLiteral("The MIDI settings were not removed");
    QByteArray file;
    if (!readSongFile(this, action, file)) return false;
    const std::optional<QByteArray> without = FileWithoutSettingsBlock(file);
    if (!without) return true; // no block: neither the file nor the channels change
    if (!rewriteSongFile(action, *without)) return false;
    RestoreMidi();
    return true;
}

QString MidiEq::GetPatch(int program) {
    return GeneralMidiPatchName(program);
}

QString MidiEq::GetInstrument(int channel) const {
    return GetPatch(song_.ChannelSettings[size_t(channel)].Instrument);
}

void MidiEq::ChangeInstrument() {
    if (!isLoaded<Instrum>() || SelectedMidiChannel < 0 || SelectedMidiChannel >= MidiChannelCount)
        return;
    const int program = form<Instrum>().List3()->currentRow();
    if (program < 0 || program > 127) return;
    MidiChannelSettings& record = song_.ChannelSettings[size_t(SelectedMidiChannel)];
    record.Instrument = qint16(program);
    record.SendInstrument = true;
    sendNow(midi::MidiMessage::program(SelectedMidiChannel, program));
}

} // namespace canterel
