#include "platform/midi/Performance.h"

#include "platform/memory/HeapAhead.h"
#include "platform/midi/FluidSynth.h"
#include "platform/midi/SoundFont.h"
#include "platform/midi/SoundFontReader.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace canterel::platform::midi {

namespace {

// The synthesizer's own tracing would only clutter the program's output; its errors reach the
// caller as results.
void quietFluidSynth(const FluidSynth& fluid) {
    static const bool once = [&fluid] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid.fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

class SynthOutput final : public MidiOutput {
public:
    SynthOutput(const FluidSynth& fluid, fluid_synth_t* synth) : fluid_(fluid), synth_(synth) {}

    void send(const MidiMessage& m) override {
        const int c = m.channel();
        switch (m.kind()) {
        case 0x80:
            fluid_.fluid_synth_noteoff(synth_, c, m.data1);
            break;
        case 0x90:
            if (m.data2 == 0)
                fluid_.fluid_synth_noteoff(synth_, c, m.data1);
            else
                fluid_.fluid_synth_noteon(synth_, c, m.data1, m.data2);
            break;
        case 0xA0:
            fluid_.fluid_synth_key_pressure(synth_, c, m.data1, m.data2);
            break;
        case 0xB0:
            fluid_.fluid_synth_cc(synth_, c, m.data1, m.data2);
            break;
        case 0xC0:
            fluid_.fluid_synth_program_change(synth_, c, m.data1);
            break;
        case 0xD0:
            fluid_.fluid_synth_channel_pressure(synth_, c, m.data1);
            break;
        case 0xE0:
            fluid_.fluid_synth_pitch_bend(synth_, c, m.data1 | (m.data2 << 7));
            break;
        default:
            break;
        }
    }

private:
    const FluidSynth& fluid_;
    fluid_synth_t* synth_;
};

// What the synthesizer and its SoundFont's instruments take of the heap in small allocations:
// the synthesizer with its 256 voices some 2.5 MB, the instruments about 40 times their list in
// the file (8 MB for the 200 KB list of timgm6mb's SoundFont).
std::size_t SynthesizerHeapBytes(const QString& soundFont) {
    constexpr std::size_t SynthBytes = std::size_t(3) << 20;
    constexpr std::size_t ListFactor = 40;
    constexpr std::size_t Most = std::size_t(64) << 20;
    return std::min<std::size_t>(SynthBytes + ListFactor * SoundFontListBytes(soundFont), Most);
}

std::optional<MidiMessage> channelMessage(const FluidSynth& fluid, fluid_midi_event_t* event) {
    const int type = fluid.fluid_midi_event_get_type(event);
    if (type < 0x80 || type >= 0xF0) return std::nullopt;
    MidiMessage m;
    m.status = static_cast<std::uint8_t>(type | (fluid.fluid_midi_event_get_channel(event) & 0x0F));
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value & 0x7F); };
    switch (type) {
    case 0x80:
    case 0x90:
        m.data1 = byte(fluid.fluid_midi_event_get_key(event));
        m.data2 = byte(fluid.fluid_midi_event_get_velocity(event));
        break;
    case 0xA0:
        m.data1 = byte(fluid.fluid_midi_event_get_key(event));
        m.data2 = byte(fluid.fluid_midi_event_get_value(event));
        break;
    case 0xB0:
        m.data1 = byte(fluid.fluid_midi_event_get_control(event));
        m.data2 = byte(fluid.fluid_midi_event_get_value(event));
        break;
    case 0xE0: {
        const int pitch = fluid.fluid_midi_event_get_pitch(event);
        m.data1 = byte(pitch);
        m.data2 = byte(pitch >> 7);
        break;
    }
    default: // program change and channel pressure keep their value as the first data byte
        m.data1 = byte(fluid.fluid_midi_event_get_program(event));
        break;
    }
    return m;
}

MidiMessage fromSmf(const SmfEvent& event) {
    MidiMessage m;
    m.status = event.status;
    if (!event.data.isEmpty()) m.data1 = static_cast<std::uint8_t>(event.data[0]);
    if (event.data.size() > 1) m.data2 = static_cast<std::uint8_t>(event.data[1]);
    return m;
}

bool isNote(const SmfEvent& event) {
    const int kind = event.status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

} // namespace

namespace {

// A synthesizer being made ahead, with the settings it was asked with and what its making said.
struct Prepared {
    SynthSettings settings;
    std::future<std::pair<std::shared_ptr<Performance>, QString>> made;
};

std::optional<Prepared>& prepared() {
    static std::optional<Prepared> ahead;
    return ahead;
}

} // namespace

void Performance::Prepare(const SynthSettings& settings,
                          std::function<std::vector<PresetNumber>()> songPresets) {
    if (prepared()) return;
    prepared() = Prepared{settings, std::async(std::launch::async, [settings, songPresets] {
                              QString error;
                              // Held until the song's samples are read: the memory around
                              // the heap made ahead stays out of the allocator's choice.
                              memory::HeapAhead heap(SynthesizerHeapBytes(settings.soundFont));
                              std::shared_ptr<Performance> p = make(settings, error, heap);
                              if (p && songPresets) {
                                  const std::vector<PresetNumber> presets = songPresets();
                                  const auto guard = p->hold();
                                  p->readSamplesLocked(presets);
                              }
                              return std::make_pair(std::move(p), error);
                          })};
}

std::shared_ptr<Performance> Performance::Create(const SynthSettings& settings, QString& error) {
    std::optional<Prepared>& ahead = prepared();
    if (ahead && ahead->made.valid() && ahead->settings == settings) {
        auto [performance, said] = ahead->made.get();
        error = said;
        return performance;
    }
    memory::HeapAhead heap(SynthesizerHeapBytes(settings.soundFont));
    return make(settings, error, heap);
}

// The heap the synthesizer and its SoundFont take, grown on this thread, is mapped by a worker
// while the library loads.
std::shared_ptr<Performance> Performance::make(const SynthSettings& settings, QString& error,
                                               memory::HeapAhead& heap) {
    const FluidSynth* fluid = OpenFluidSynth(error);
    heap.Release();
    if (!fluid) return nullptr;
    quietFluidSynth(*fluid);
    std::shared_ptr<Performance> p(new Performance);
    p->fluid_ = fluid;
    p->settings_ = fluid->new_fluid_settings();
    fluid->fluid_settings_setstr(p->settings_, "player.timing-source", "sample");
    fluid->fluid_settings_setnum(p->settings_, "synth.sample-rate", audio::OutputRate);
    fluid->fluid_settings_setint(p->settings_, "synth.reverb.active",
                                 settings.reverbAndChorus ? 1 : 0);
    fluid->fluid_settings_setint(p->settings_, "synth.chorus.active",
                                 settings.reverbAndChorus ? 1 : 0);
    fluid->fluid_settings_setint(p->settings_, "synth.cpu-cores", 1);
    fluid->fluid_settings_setint(p->settings_, "synth.lock-memory", 0);
    // The samples are read when a preset is pinned or chosen (see the class's comment).
    fluid->fluid_settings_setint(p->settings_, "synth.dynamic-sample-loading", 1);
    p->effectTails_ = settings.reverbAndChorus;
    p->synth_ = fluid->new_fluid_synth(p->settings_);
    if (!p->synth_) {
        error = QStringLiteral("the synthesizer cannot be started");
        return nullptr;
    }
    p->synthOutput_ = std::make_unique<SynthOutput>(*fluid, p->synth_);
    if (settings.soundFont.isEmpty()) {
        error = QStringLiteral("no General MIDI SoundFont was found");
    } else {
        UseSoundFontReader(*fluid, p->settings_, p->synth_);
        p->soundFont_ =
            fluid->fluid_synth_sfload(p->synth_, settings.soundFont.toLocal8Bit().constData(), 1);
        if (p->soundFont_ == FLUID_FAILED)
            error = QStringLiteral("the SoundFont %1 cannot be loaded").arg(settings.soundFont);
        else
            p->sampleReader_ = std::thread(
                [p = p.get(), presets = p->soundFontPresets()] { p->readAllSamples(presets); });
    }
    return p;
}

Performance::~Performance() {
    {
        const std::lock_guard wait(readerWait_);
        closing_ = true;
    }
    readerWake_.notify_all();
    if (sampleReader_.joinable()) sampleReader_.join();
    dropPlayerLocked();
    if (synth_) fluid_->delete_fluid_synth(synth_);
    if (settings_) fluid_->delete_fluid_settings(settings_);
}

bool Performance::load(const QByteArray& smf) {
    const SmfReadResult read = readSmf(smf);
    const auto guard = hold();
    return takeLocked(read.file ? &*read.file : nullptr, smf);
}

bool Performance::load(const SmfFile& song) {
    // The synthesizer's player gets what it plays: a song's texts can be tens of megabytes.
    const QByteArray bytes = writeSmfFormat0(song, SmfTexts::LeftOut);
    const auto guard = hold();
    return takeLocked(&song, bytes);
}

bool Performance::takeLocked(const SmfFile* song, const QByteArray& bytes) {
    dropPlayerLocked();
    releaseAllLocked();
    rules_ = ChannelRules();
    song_.clear();
    events_.clear();
    division_ = 0;
    length_ = 0;
    tempoMap_ = TempoMap();
    songSeconds_ = playStartSeconds_ = 0;
    if (!song) return false;
    song_ = bytes;
    for (SmfEvent& event : song->mergedEvents())
        if (event.isChannel() && !isNote(event)) events_.push_back(std::move(event));
    division_ = song->division;
    length_ = song->lastTick();
    tempoMap_ = song->tempoMap();
    readSamplesLocked(SongPresets(events_));
    return true;
}

int Performance::division() const {
    const auto guard = hold();
    return division_;
}

std::uint32_t Performance::lengthTicks() const {
    const auto guard = hold();
    return length_;
}

double Performance::lengthSeconds() const {
    const auto guard = hold();
    return tempoMap_.secondsAt(length_);
}

double Performance::tickAt(double seconds) const {
    const auto guard = hold();
    return tempoMap_.tickAt(seconds);
}

void Performance::play(std::uint32_t tick) {
    const auto guard = hold();
    dropPlayerLocked();
    releaseAllLocked();
    if (song_.isEmpty()) return;
    chaseLocked(tick);
    player_ = fluid_->new_fluid_player(synth_);
    if (!player_) return;
    fluid_->fluid_player_set_playback_callback(player_, &Performance::onSongEvent, this);
    if (fluid_->fluid_player_add_mem(player_, song_.constData(),
                                     static_cast<size_t>(song_.size())) != FLUID_OK) {
        dropPlayerLocked();
        return;
    }
    fluid_->fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempo_);
    fluid_->fluid_player_seek(player_, static_cast<int>(tick));
    fluid_->fluid_player_play(player_);
    songSeconds_ = playStartSeconds_ = tempoMap_.secondsAt(tick);
}

void Performance::stop() {
    const auto guard = hold();
    dropPlayerLocked();
    releaseAllLocked();
}

bool Performance::playing() const {
    const auto guard = hold();
    return player_ != nullptr;
}

double Performance::heardSecondsLocked() const {
    if (!player_) return songSeconds_;
    return std::max(playStartSeconds_, songSeconds_ - latency_ * tempo_);
}

double Performance::songSeconds() const {
    const auto guard = hold();
    return heardSecondsLocked();
}

std::uint32_t Performance::position() const {
    const auto guard = hold();
    return static_cast<std::uint32_t>(tempoMap_.tickAt(heardSecondsLocked()) + 1e-6);
}

void Performance::setOutputLatency(double seconds) {
    const auto guard = hold();
    latency_ = std::max(0.0, seconds);
}

void Performance::setTempoFactor(double factor) {
    const auto guard = hold();
    if (!(factor > 0)) return;
    tempo_ = factor;
    if (player_) fluid_->fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempo_);
}

double Performance::tempoFactor() const {
    const auto guard = hold();
    return tempo_;
}

void Performance::setGain(double gain) {
    const auto guard = hold();
    gain_ = static_cast<float>(std::max(0.0, gain));
}

void Performance::send(const MidiMessage& message) {
    const auto guard = hold();
    deliver(message);
}

void Performance::setTransposition(int channel, int semitones) {
    const auto guard = hold();
    rules_.setTransposition(channel, semitones);
}

void Performance::fix(int channel, ChannelRules::Fixed what, int value) {
    const auto guard = hold();
    rules_.fix(channel, what, value);
}

void Performance::unfixAll() {
    const auto guard = hold();
    rules_.unfixAll();
}

void Performance::releaseAll() {
    const auto guard = hold();
    releaseAllLocked();
}

void Performance::setOutput(std::unique_ptr<MidiOutput> output) {
    const auto guard = hold();
    releaseAllLocked();
    portOutput_ = std::move(output);
}

int Performance::program(int channel) const {
    const auto guard = hold();
    int font = 0, bank = 0, preset = 0;
    if (fluid_->fluid_synth_get_program(synth_, channel, &font, &bank, &preset) != FLUID_OK)
        return -1;
    return preset;
}

int Performance::controller(int channel, int number) const {
    const auto guard = hold();
    int value = -1;
    fluid_->fluid_synth_get_cc(synth_, channel, number, &value);
    return value;
}

int Performance::transposition(int channel) const {
    const auto guard = hold();
    return rules_.transposition(channel);
}

int Performance::activeVoices() const {
    const auto guard = hold();
    return fluid_->fluid_synth_get_active_voice_count(synth_);
}

void Performance::render(float* stereo, int frames) {
    const auto guard = hold();
    // Nothing playing, no note sounding and no effect tail: the synthesizer would only make
    // silence, so the device thread leaves it idle.
    if (!player_ && !effectTails_ && fluid_->fluid_synth_get_active_voice_count(synth_) == 0)
        return;
    block_.resize(2 * static_cast<size_t>(frames));
    fluid_->fluid_synth_write_float(synth_, frames, block_.data(), 0, 2, block_.data(), 1, 2);
    for (int i = 0; i < 2 * frames; ++i)
        stereo[i] += block_[i] * gain_;
    // The player follows the same frames at the same tempo (its clock counts the samples made).
    if (player_) songSeconds_ += static_cast<double>(frames) / audio::OutputRate * tempo_;
}

// Runs inside render, with the lock held: the player plays the song as the frames are made.
int Performance::onSongEvent(void* data, fluid_midi_event_t* event) {
    auto* self = static_cast<Performance*>(data);
    if (const auto message = channelMessage(*self->fluid_, event))
        self->deliver(*message);
    else if (!self->portOutput_)
        self->fluid_->fluid_synth_handle_midi_event(self->synth_, event); // system exclusive
    return FLUID_OK;
}

void Performance::deliver(MidiMessage message) {
    if (rules_.apply(message)) deliverRaw(message);
}

void Performance::deliverRaw(const MidiMessage& message) {
    (portOutput_ ? portOutput_ : synthOutput_)->send(message);
}

// Notes are let go, sustain too; then their sound is cut, so that a pause is silent at once
// even for instruments that would ring on for seconds.
void Performance::releaseAllLocked() {
    for (int c = 0; c < ChannelCount; ++c) {
        deliverRaw(MidiMessage::controller(c, ControllerSustain, 0));
        deliverRaw(MidiMessage::controller(c, ControllerAllNotesOff, 0));
        deliverRaw(MidiMessage::controller(c, ControllerAllSoundOff, 0));
    }
    rules_.forgetNotes();
}

// The channels start from their defaults, then take every controller, program and bend of the
// song up to the tick in order (so parameter numbers and their data stay paired), then the
// values the caller fixed.
void Performance::chaseLocked(std::uint32_t tick) {
    for (int c = 0; c < ChannelCount; ++c) {
        deliverRaw(MidiMessage::controller(c, ControllerResetAll, 0));
        deliverRaw(MidiMessage::controller(c, ControllerVolume, 100));
        deliverRaw(MidiMessage::controller(c, ControllerBalance, 64));
        deliverRaw(MidiMessage::controller(c, ControllerBank, 0));
        deliverRaw(MidiMessage::program(c, 0));
        deliverRaw({static_cast<std::uint8_t>(0xE0 | c), 0, 64});
    }
    for (const SmfEvent& event : events_) {
        if (event.tick > tick) break;
        deliver(fromSmf(event));
    }
    for (int c = 0; c < ChannelCount; ++c) {
        if (const auto p = rules_.fixed(c, ChannelRules::Fixed::Program))
            deliverRaw(MidiMessage::program(c, *p));
        if (const auto v = rules_.fixed(c, ChannelRules::Fixed::Volume))
            deliverRaw(MidiMessage::controller(c, ControllerVolume, *v));
        if (const auto b = rules_.fixed(c, ChannelRules::Fixed::Balance))
            deliverRaw(MidiMessage::controller(c, ControllerBalance, *b));
    }
}

std::vector<PresetNumber> Performance::soundFontPresets() const {
    std::vector<PresetNumber> presets;
    fluid_sfont_t* font = fluid_->fluid_synth_get_sfont_by_id(synth_, soundFont_);
    if (!font) return presets;
    fluid_->fluid_sfont_iteration_start(font);
    while (fluid_preset_t* preset = fluid_->fluid_sfont_iteration_next(font))
        presets.push_back(
            {fluid_->fluid_preset_get_banknum(preset), fluid_->fluid_preset_get_num(preset)});
    return presets;
}

std::unique_lock<std::mutex> Performance::hold() const {
    ++waiting_;
    std::unique_lock guard(lock_);
    --waiting_;
    return guard;
}

// A pinned preset's samples are read once and kept. Presets the SoundFont lacks are passed over.
void Performance::readSamplesLocked(const std::vector<PresetNumber>& presets) const {
    if (soundFont_ < 0) return;
    for (const PresetNumber& preset : presets)
        fluid_->fluid_synth_pin_preset(synth_, soundFont_, preset.bank, preset.program);
}

// After the start, one preset at a time, and none while a caller waits for the lock: a thread that
// takes a lock again at once would keep the song's open and the device thread waiting until the
// last.
void Performance::readAllSamples(const std::vector<PresetNumber>& presets) const {
    {
        constexpr auto StartOver = std::chrono::seconds(1);
        std::unique_lock wait(readerWait_);
        if (readerWake_.wait_for(wait, StartOver, [this] { return closing_.load(); })) return;
    }
    for (const PresetNumber& preset : presets) {
        // Asleep rather than spinning: a caller may hold the lock a while (a song's samples).
        while (waiting_ > 0 && !closing_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (closing_) return;
        const std::lock_guard guard(lock_);
        readSamplesLocked({preset});
    }
}

void Performance::dropPlayerLocked() {
    if (!player_) return;
    fluid_->fluid_player_stop(player_);
    fluid_->delete_fluid_player(player_);
    player_ = nullptr;
}

} // namespace canterel::platform::midi
