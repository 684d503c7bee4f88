#pragma once

#include <QByteArray>
#include <array>
#include <optional>

namespace canterel {

// The channel-settings block a song file may carry after its MIDI data, found by the last
// occurrence of its markers:
//   CR LF "#CTRMidi" CR LF, then for NN = 00 ... 15 "chNN=on,transpose,volume,balance,instrument"
//   CR LF CR LF, then "#End CTRMidi" CR LF.
// A line may carry a sixth field, "...,instrument,V": the channel is switched off and its strip
// comes back at volume V. Readers of five fields ignore it and hear the line's volume 0.
inline constexpr char SettingsBlockMarker[] = "#CTRMidi";
inline constexpr char SettingsBlockEndMarker[] = "#End CTRMidi";
inline constexpr int SettingsBlockChannels = 16;

// One channel line of the block (and a channel's own values in the song file).
struct ChannelSetting {
    qint16 Volume = 0;
    qint16 Balance = 64;
    qint16 Instrument = 0;
    qint16 On = 0; // a strip that is available ("1"), or not ("0")
    qint32 Transpose = 0;
    // The sixth field: switched off, to come back at this volume.
    std::optional<qint16> SwitchedOffVolume = std::nullopt;
};
using SettingsBlockLines = std::array<ChannelSetting, SettingsBlockChannels>;

// The number of bytes before the block: Q - 3 for the last marker at 1-based position Q (the
// length of everything before the line end in front of it); -3 without a marker. A result of
// 0 or less stands for the whole file.
qint32 SettingsBlockPoint(const QByteArray& file);

// The block's text from its marker up to the character before the last end marker; empty when
// either marker is missing or the end comes first.
QByteArray SettingsBlockText(const QByteArray& file);

// What the synthesizer and the readers take of a song file: the bytes before its block.
QByteArray MidiDataBeforeSettings(const QByteArray& file);

// The block's bytes for these lines, numbers in decimal with a leading "-" when negative.
QByteArray SettingsBlockBytes(const SettingsBlockLines& lines);

// The file with `block` in place of its last block: the bytes before the marker (the line end in
// front of it included), the block, then what followed the end marker's line end when it is
// longer than 4 bytes. A file without a block keeps every byte and gets the block after them.
QByteArray FileWithSettingsBlock(const QByteArray& file, const QByteArray& block);

// The file without its last block (what followed it kept, however short); nothing when the file
// has no block.
std::optional<QByteArray> FileWithoutSettingsBlock(const QByteArray& file);

// The sixteen lines of a block's text; nothing when a line, its line end, its value, one of its
// five fields or one of its numbers is missing: a block is taken whole or not at all. The "on"
// field counts by its leading number ("" and text are 0); a sixth field that is no number is
// ignored.
std::optional<SettingsBlockLines> ParseSettingsBlock(const QByteArray& text);

} // namespace canterel
