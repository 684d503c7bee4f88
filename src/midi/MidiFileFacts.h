#pragma once

#include "platform/midi/SmfFile.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace canterel {

// What the MIDI information shows of a song file: its tempo and time signature at the start,
// its length (following every tempo change) and the titles of its first "@T" text events.
struct MidiFileFacts {
    double tempoBpm = 120.0;
    int beatsPerMeasure = 4;
    int beatNote = 4;
    double lengthSeconds = 0.0;
    std::array<QString, 3> titles;
};

// From a parse of the file and the file's bytes (for the titles).
MidiFileFacts ReadMidiFileFacts(const platform::midi::SmfFile& song, const QByteArray& bytes);

// A tempo with two decimals and at least two integer digits, in the user's decimal separator:
// 120 reads "120.00", 90.5 "90.50", 8 "08.00".
QString FormatMidiTempo(double bpm);

// Minutes "00", ":", seconds "00.0", in the user's decimal separator, rounded to tenths first
// so that 59.96 s reads "01:00.0" and 205.4 s "03:25.4".
QString FormatMidiLength(double seconds);

} // namespace canterel
