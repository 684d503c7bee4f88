// The channels' starting values come from a search of the song's bytes for status bytes wherever
// they stand, not from an event walk.
#include "lyrics/SongFileBytes.h"
#include "midi/MidiSong.h"

#include <algorithm>

namespace canterel {

namespace {

// Searches for the channel's values start one byte after this (0-based) position.
constexpr qsizetype SearchStart = 21;

qsizetype findBytes(const QByteArray& data, std::initializer_list<int> pattern, qsizetype from) {
    QByteArray bytes;
    for (int b : pattern)
        bytes.append(static_cast<char>(b));
    return IndexOf(data, bytes, from);
}

// The byte after a pattern found at `at` of `length` bytes; -1 past the data.
int byteAfter(const QByteArray& data, qsizetype at, qsizetype length) {
    const qsizetype pos = at + length;
    return pos < data.size() ? static_cast<quint8>(data[pos]) : -1;
}

void findInstrument(const QByteArray& data, int channel, MidiChannelSettings& setting) {
    for (qsizetype at = findBytes(data, {0xC0 + channel}, SearchStart); at >= 0;
         at = findBytes(data, {0xC0 + channel}, at + 1)) {
        // A program is 1 to 127 here: 0 is passed over, and a byte above 127 is a status byte
        // the search landed before, never a General MIDI program.
        const int program = byteAfter(data, at, 1);
        if (program > 0 && program <= 127) {
            setting.Instrument = static_cast<qint16>(program);
            return;
        }
    }
}

void findVolume(const QByteArray& data, int channel, MidiChannelSettings& setting) {
    setting.Volume = 100;
    for (qsizetype at = findBytes(data, {0xB0 + channel, 7}, SearchStart); at >= 0;
         at = findBytes(data, {0xB0 + channel, 7}, at + 1)) {
        const int volume = byteAfter(data, at, 2);
        if (volume > 0 && volume < 127) {
            setting.Volume = static_cast<qint16>(volume);
            return;
        }
    }
}

void findBalance(const QByteArray& data, int channel, MidiChannelSettings& setting) {
    const qsizetype at = findBytes(data, {0xB0 + channel, 10}, SearchStart);
    if (at < 0) return;
    int balance = byteAfter(data, at, 2);
    if (balance > 127 || balance <= 0) {
        const qsizetype again = findBytes(data, {0xB0 + channel, 10}, at + 1);
        if (again >= 0) balance = byteAfter(data, again, 2);
    }
    // A byte search can land on anything; the strips and the synthesizer take 0 to 127.
    setting.Balance = static_cast<qint16>(std::clamp(balance, 0, 127));
}

} // namespace

void MidiSong::ReadChannelDefaults() {
    for (int c = 0; c < MidiChannelCount; ++c) {
        MidiChannelSettings& setting = ChannelSettings[c];
        setting.Absent = -1;
        if (findBytes(MidiFileData, {0x90 + c}, 0) < 0) continue;
        setting.Absent = static_cast<qint16>(c + 1);
        findInstrument(MidiFileData, c, setting);
        findVolume(MidiFileData, c, setting);
        findBalance(MidiFileData, c, setting);
    }
    for (int c = 0; c < MidiChannelCount; ++c) {
        MidiChannelSettings& setting = ChannelSettings[c];
        setting.SendInstrument = setting.SendVolume = setting.SendBalance = false;
        SongChannelDefaults[c] = {setting.Volume, setting.Balance, setting.Instrument};
    }
}

void MidiSong::ClearChannelValues() {
    for (MidiChannelSettings& channel : ChannelSettings) {
        channel.Instrument = 0;
        channel.Volume = 0;
        channel.Balance = 64;
    }
}

} // namespace canterel
