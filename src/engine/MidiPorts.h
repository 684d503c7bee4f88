#pragma once

#include "platform/midi/SequencerPorts.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace canterel {

// One usable output port: its number as the port setting ("midi device") counts it, from 1,
// and its name. Port 1 is the software synthesizer; the sequencer ports follow.
struct MidiPortInfo {
    qint32 Port = 0;
    QString Name;
    std::optional<platform::midi::SequencerPort> address; // none for the synthesizer
};

// Element 0 is left empty; elements 1 ... n are the usable ports.
extern std::vector<MidiPortInfo> MidiPorts;
// MidiPorts as before the ports are listed: element 0 only.
void ResetMidiPorts();

inline constexpr qint32 SynthesizerPort = 1;

// Lists the usable ports into MidiPorts once at start-up and raises a port setting below the
// first usable port to it. The second form takes the sequencer's ports as given.
void ListMidiPorts();
void ListMidiPorts(const std::vector<platform::midi::SequencerPort>& sequencerPorts);

// The output of port `number`; nullptr means the synthesizer: for port 1 and for any number
// that cannot be bound (not listed, or the port gone).
std::unique_ptr<platform::midi::MidiOutput> BindMidiPort(qint32 number);

} // namespace canterel
