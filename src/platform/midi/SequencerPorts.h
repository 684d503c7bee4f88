#pragma once

#include "platform/midi/MidiMessage.h"

#include <QString>
#include <memory>
#include <vector>

namespace canterel::platform::midi {

// A port of the ALSA sequencer as it describes itself.
struct SequencerPort {
    int client = 0;
    int port = 0;
    unsigned capability = 0; // SND_SEQ_PORT_CAP_* bits
    QString name;
};

// ALSA's capability bits that matter here.
inline constexpr unsigned PortCanWrite = 1u << 1;        // SND_SEQ_PORT_CAP_WRITE
inline constexpr unsigned PortCanSubscribeWrite = 1u << 6; // SND_SEQ_PORT_CAP_SUBS_WRITE
inline constexpr unsigned PortNotExported = 1u << 7;     // SND_SEQ_PORT_CAP_NO_EXPORT

// The ports a song can be played on, in the sequencer's order: others may write to them by
// subscription, they are exported, and they are neither the system's (client 0) nor ours.
std::vector<SequencerPort> UsableOutputPorts(const std::vector<SequencerPort>& all,
                                             int ownClient = -1);

// Every port of the sequencer; empty when there is no sequencer.
std::vector<SequencerPort> ListSequencerPorts();

// An output connected to the port; nullptr when it cannot be opened or connected.
std::unique_ptr<MidiOutput> OpenSequencerOutput(const SequencerPort& port);

} // namespace canterel::platform::midi
