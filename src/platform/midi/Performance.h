#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/midi/ChannelRules.h"
#include "platform/midi/MidiMessage.h"
#include "platform/midi/SmfFile.h"
#include "platform/midi/SongPresets.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <fluidsynth/types.h>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace canterel::platform::memory {
class HeapAhead;
}

namespace canterel::platform::midi {

struct FluidSynth;

// Settings the synthesizer is made with.
struct SynthSettings {
    QString soundFont;
    bool reverbAndChorus = false;

    bool operator==(const SynthSettings&) const = default;
};

// A song played on the software synthesizer and rendered into the audio mixer as the device
// pulls it, so the song advances with the frames heard: on a sound card, on the null device
// and on the manual device alike. The song's channel messages pass through ChannelRules on
// their way to the output: the synthesizer, or a sequencer port that takes them in its place
// (timed by the same audio clock; the synthesizer then renders silence).
//
// Positions are ticks of the loaded file. Every member may be called from the GUI thread
// while the device thread renders; one lock keeps them apart.
//
// The SoundFont's samples are read preset by preset, so that the synthesizer is ready sooner: a
// song's load reads those of every preset it may select, on the caller's thread, and a thread of
// the performance's own reads all the others meanwhile; no sample is then read while the device
// thread renders a song. Once read, they stay for the performance's life.
class Performance final : public audio::RenderSource {
public:
    // A synthesizer with the SoundFont's presets loaded (their samples being read); nullptr when no
    // synthesizer can be made (its library, opened here at the first call, cannot be loaded, or it
    // will not start), and `error` says why. Without its SoundFont it plays silently, keeping the
    // song's time, and `error` says why too.
    static std::shared_ptr<Performance> Create(const SynthSettings& settings, QString& error);
    // Starts making that synthesizer on a thread of its own (its library loaded, its SoundFont
    // read), for a MIDI song about to be opened: the next Create with the same settings takes
    // it, waiting only for what is left. The samples of the presets `songPresets` gives (called
    // on that thread) are read there too, so that the song's load finds them. Once a program;
    // later calls change nothing.
    static void Prepare(const SynthSettings& settings,
                        std::function<std::vector<PresetNumber>()> songPresets = {});
    ~Performance() override;
    Performance(const Performance&) = delete;
    Performance& operator=(const Performance&) = delete;

    // Takes a standard MIDI file (the player gives it a single track) as the song, with the
    // samples of every preset it may select read; stops and forgets the previous one with its
    // channel rules. False (and no song) when it cannot be read.
    bool load(const QByteArray& smf);
    // The same for a song already read: it plays as one track of its events (see
    // writeSmfFormat0), without reading it again.
    bool load(const SmfFile& song);
    int division() const;
    std::uint32_t lengthTicks() const;
    // The song's length in seconds of its own tempo, and the (fractional) tick heard `seconds`
    // into it: the song's time and its ticks through every tempo change.
    double lengthSeconds() const;
    double tickAt(double seconds) const;

    // Plays from `tick`: every note released, the controllers and programs in force there
    // sent again through the channel rules, then the song goes on from there.
    void play(std::uint32_t tick);
    // Stops where the song stands, releasing every note (sustain too).
    void stop();
    bool playing() const;
    // The song time being heard, in seconds of the song's own tempo (at any tempo factor), and
    // its tick: while playing, the frames rendered less the output's latency (never before the
    // start of play); once stopped, where the frames rendered brought it, since those still
    // sound.
    double songSeconds() const;
    std::uint32_t position() const;
    // Seconds from a rendered frame to its sound (the device's output latency).
    void setOutputLatency(double seconds);

    // 1.0 is the song's own tempo.
    void setTempoFactor(double factor);
    double tempoFactor() const;
    // Linear gain of the rendered sound.
    void setGain(double gain);

    // Messages sent at once, through the rules (a fixed value still wins over a sent one).
    void send(const MidiMessage& message);
    void setTransposition(int channel, int semitones);
    void fix(int channel, ChannelRules::Fixed what, int value);
    void unfixAll();
    // All notes off and sustain off on every channel.
    void releaseAll();

    // Where the messages go from now on; nullptr goes back to the synthesizer.
    void setOutput(std::unique_ptr<MidiOutput> output);

    // What the synthesizer holds now, read back.
    int program(int channel) const;
    int controller(int channel, int number) const;
    int transposition(int channel) const;
    int activeVoices() const;

    void render(float* stereo, int frames) override;

private:
    Performance() = default;
    static std::shared_ptr<Performance> make(const SynthSettings& settings, QString& error,
                                             memory::HeapAhead& heap);
    static int onSongEvent(void* data, fluid_midi_event_t* event);
    void deliver(MidiMessage message);
    void deliverRaw(const MidiMessage& message);
    void releaseAllLocked();
    void chaseLocked(std::uint32_t tick);
    void dropPlayerLocked();
    bool takeLocked(const SmfFile* song, const QByteArray& bytes);
    std::vector<PresetNumber> soundFontPresets() const;
    void readSamplesLocked(const std::vector<PresetNumber>& presets) const;
    void readAllSamples(const std::vector<PresetNumber>& presets) const;
    // The lock, counted among those waiting for it meanwhile.
    std::unique_lock<std::mutex> hold() const;

    mutable std::mutex lock_;
    mutable std::atomic<int> waiting_{0};
    const FluidSynth* fluid_ = nullptr;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFont_ = -1; // the SoundFont's id in the synthesizer; -1 without one
    // The samples of every preset of the SoundFont are read on a thread once the song's start is
    // over (the song's own are read before it plays), so they do not slow that start.
    mutable std::mutex readerWait_;
    mutable std::condition_variable readerWake_;
    std::atomic<bool> closing_{false};
    std::thread sampleReader_;
    bool effectTails_ = false; // reverb and chorus ring on after the last note
    fluid_player_t* player_ = nullptr;
    std::unique_ptr<MidiOutput> synthOutput_;
    std::unique_ptr<MidiOutput> portOutput_;
    ChannelRules rules_;
    QByteArray song_;
    std::vector<SmfEvent> events_; // the song's events in time order, for chasing
    int division_ = 0;
    std::uint32_t length_ = 0;
    TempoMap tempoMap_;
    double heardSecondsLocked() const;

    double songSeconds_ = 0;      // song time of the frames rendered
    double playStartSeconds_ = 0; // song time play started from
    double latency_ = 0;          // seconds of output latency
    double tempo_ = 1.0;
    float gain_ = 1.0f;
    std::vector<float> block_;
};

} // namespace canterel::platform::midi
