/*
 * Keeps the table that turns a port setting into a sequencer output: listing fills it, binding
 * looks a number up in it.
 */
#include "engine/MidiPorts.h"

#include "settings/ThemeClass.h"

namespace canterel {

namespace midi = platform::midi;

std::vector<MidiPortInfo> MidiPorts(1);

void ResetMidiPorts() {
    MidiPorts.assign(1, {});
}

void ListMidiPorts() {
    ListMidiPorts(midi::ListSequencerPorts());
}

void ListMidiPorts(const std::vector<midi::SequencerPort>& sequencerPorts) {
    // Starting over from the empty element 0 keeps a repeated listing from doubling the ports.
    MidiPorts.assign(1, MidiPortInfo{});
    MidiPorts.push_back({SynthesizerPort, QStringLiteral("Software synthesizer (GM)"), {}});
    // The size before the push is the new element's index, so the first sequencer port gets number
    // 2.
    for (const midi::SequencerPort& port : midi::UsableOutputPorts(sequencerPorts))
        MidiPorts.push_back({static_cast<qint32>(MidiPorts.size()), port.name, port});
    if (Theme && Theme->MidiDevice() < SynthesizerPort) Theme->SetMidiDevice(SynthesizerPort);
}

std::unique_ptr<midi::MidiOutput> BindMidiPort(qint32 number) {
    if (number <= SynthesizerPort || number >= static_cast<qint32>(MidiPorts.size()))
        return nullptr;
    const std::optional<midi::SequencerPort>& address = MidiPorts[number].address;
    return address ? midi::OpenSequencerOutput(*address) : nullptr;
}

} // namespace canterel
