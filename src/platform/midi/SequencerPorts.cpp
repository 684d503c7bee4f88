/*
 * Lists the ports of the ALSA sequencer, picks those a song can be played on and sends MIDI
 * messages to one of them. Listing and opening each use a sequencer handle of their own, which
 * closes itself on any way out. The filter works on a plain list and needs no sequencer. An output
 * gets its connection before it is handed out, and its messages then go to whatever is subscribed
 * to its own port.
 */
#include "platform/midi/SequencerPorts.h"

#include <alsa/asoundlib.h>

namespace canterel::platform::midi {

namespace {

struct SeqCloser {
    void operator()(snd_seq_t* seq) const { snd_seq_close(seq); }
};
using SeqHandle = std::unique_ptr<snd_seq_t, SeqCloser>;

void silent(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sequencer is normal here: its absence is an empty list, not a complaint
// of the library's on the terminal.
SeqHandle openSequencer() {
    snd_seq_t* seq = nullptr;
    // The handler is global to the ALSA library, so it is replaced just for this one call; nullptr
    // brings the default handler back.
    snd_lib_error_set_handler(&silent);
    const int opened = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
    snd_lib_error_set_handler(nullptr);
    return opened < 0 ? nullptr : SeqHandle(seq);
}

class SequencerOutput final : public MidiOutput {
public:
    SequencerOutput(SeqHandle seq, int ownPort) : seq_(std::move(seq)), ownPort_(ownPort) {}

    void send(const MidiMessage& m) override {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        const int c = m.channel();
        switch (m.kind()) {
        case 0x80: snd_seq_ev_set_noteoff(&ev, c, m.data1, m.data2); break;
        case 0x90: snd_seq_ev_set_noteon(&ev, c, m.data1, m.data2); break;
        case 0xA0: snd_seq_ev_set_keypress(&ev, c, m.data1, m.data2); break;
        case 0xB0: snd_seq_ev_set_controller(&ev, c, m.data1, m.data2); break;
        case 0xC0: snd_seq_ev_set_pgmchange(&ev, c, m.data1); break;
        case 0xD0: snd_seq_ev_set_chanpress(&ev, c, m.data1); break;
        // The two 7-bit halves make a 14-bit value with its centre at 8192, while ALSA wants it
        // around zero: data1 0 and data2 64 give 8192 - 8192 = 0.
        case 0xE0: snd_seq_ev_set_pitchbend(&ev, c, (m.data1 | (m.data2 << 7)) - 8192); break;
        default: return;
        }
        snd_seq_ev_set_source(&ev, ownPort_);
        snd_seq_ev_set_subs(&ev);
        // Direct delivery passes by the sequencer's queues, and the direct output call below skips
        // the library's buffer, so no drain has to follow.
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(seq_.get(), &ev);
    }

private:
    SeqHandle seq_;
    int ownPort_;
};

} // namespace

std::vector<SequencerPort> UsableOutputPorts(const std::vector<SequencerPort>& all,
                                             int ownClient) {
    constexpr unsigned writable = PortCanWrite | PortCanSubscribeWrite;
    std::vector<SequencerPort> usable;
    for (const SequencerPort& p : all) {
        // Both write bits must be set: 0x42 passes, 0x02 alone does not, and 0xC2 fails for its
        // no-export bit.
        if ((p.capability & writable) != writable || (p.capability & PortNotExported)) continue;
        if (p.client == SND_SEQ_CLIENT_SYSTEM || p.client == ownClient) continue;
        usable.push_back(p);
    }
    return usable;
}

std::vector<SequencerPort> ListSequencerPorts() {
    std::vector<SequencerPort> ports;
    const SeqHandle seq = openSequencer();
    if (!seq) return ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The queries look for the next number after the one set, so -1 starts before client 0. The
    // port is put back to -1 for every client for the same reason.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq.get(), client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq.get(), port) >= 0) {
            ports.push_back({id, snd_seq_port_info_get_port(port),
                             snd_seq_port_info_get_capability(port),
                             QString::fromUtf8(snd_seq_port_info_get_name(port))});
        }
    }
    return ports;
}

std::unique_ptr<MidiOutput> OpenSequencerOutput(const SequencerPort& target) {
    SeqHandle seq = openSequencer();
    if (!seq) return nullptr;
    snd_seq_set_client_name(seq.get(), "Canterel");
    const int own = snd_seq_create_simple_port(seq.get(), "Canterel song",
                                               SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                               SND_SEQ_PORT_TYPE_MIDI_GENERIC |
                                                   SND_SEQ_PORT_TYPE_APPLICATION);
    // On failure the handle closes the client, and its port goes with it.
    if (own < 0 || snd_seq_connect_to(seq.get(), own, target.client, target.port) < 0)
        return nullptr;
    return std::make_unique<SequencerOutput>(std::move(seq), own);
}

} // namespace canterel::platform::midi
