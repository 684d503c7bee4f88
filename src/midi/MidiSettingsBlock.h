#pragma once

#include <QByteArray>

namespace canterel {

// The channel-settings block a song file may carry after its MIDI data, found by the last
// occurrence of its markers.
inline constexpr char SettingsBlockMarker[] = "#CTRMidi";
inline constexpr char SettingsBlockEndMarker[] = "#End CTRMidi";

// The number of bytes before the block: Q - 3 for the last marker at 1-based position Q (the
// length of everything before the line end in front of it); -3 without a marker. A result of
// 0 or less stands for the whole file.
qint32 SettingsBlockPoint(const QByteArray& file);

// The block's text from its marker up to the character before the last end marker; empty when
// either marker is missing or the end comes first.
QByteArray SettingsBlockText(const QByteArray& file);

// What the synthesizer and the readers take of a song file: the bytes before its block.
QByteArray MidiDataBeforeSettings(const QByteArray& file);

} // namespace canterel
