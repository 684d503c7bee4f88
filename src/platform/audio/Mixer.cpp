#include "platform/audio/Mixer.h"

#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canterel::platform::audio {

namespace {
// About 190 ms made ahead: a slow disk read or a busy moment of the worker goes unheard.
constexpr int RingTarget = 8192;
constexpr int RingCapacity = 4 * 8192;
// After a change the device takes the new mix once this much of it is made (a decode step of
// the tempo stream, some 23 ms of sound): the call that changed something makes it at once, and
// a read stalling right after does not leave the device with nothing to play.
constexpr int RingLead = 1024;

std::unique_ptr<MixRing> NewRing() {
    return std::make_unique<MixRing>(RingCapacity, RingTarget, RingLead, SpliceFrames);
}

// A device that takes its whole buffer at once right after the jump (a sink woken once a
// period) would find only the lead there: the jump also waits for a buffer's worth, which the
// worker makes right after the lead.
int LeadFor(qint64 latencyFrames) {
    const qint64 blocks = (latencyFrames + DeviceBlockFrames - 1) / DeviceBlockFrames;
    return static_cast<int>(std::clamp<qint64>(blocks * DeviceBlockFrames, RingLead, RingTarget / 2));
}
} // namespace

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::Mixer()
    : ring_(NewRing()),
      block_(2 * static_cast<size_t>(DeviceBlockFrames)) {
    played_.reserve(16);
}

bool Mixer::open(bool manual, double manualLatency, const DeviceOpener& openDevice) {
    close();
    {
        std::scoped_lock guard(structure, render);
        ring_ = NewRing();
    }
    if (manual) {
        // The caller's thread makes the mix right before it takes it, so tests see no worker.
        auto device = std::make_unique<ManualDevice>(
            [this](float* stereo, int frames) {
                fill();
                ring_->pull(stereo, frames);
                renderSources(stereo, frames);
            },
            manualLatency);
        manual_ = device.get();
        device_ = std::move(device);
    } else {
        fill();
        worker_ = std::make_unique<DecodeAhead>([this] { fill(); });
        int output = 0;
        {
            std::lock_guard guard(pullLock_);
            output = ++activeOutput_;
        }
        device_ = openDevice(pullFor(output));
    }
    if (!device_) {
        worker_.reset();
        return false;
    }
    latencyFrames_ = std::llround(device_->latency() * OutputRate);
    ring_->setLead(LeadFor(latencyFrames_));
    return true;
}

RenderFunction Mixer::pullFor(int output) {
    return [this, ring = ring_.get(), output](float* stereo, int frames) {
        std::lock_guard guard(pullLock_);
        if (output != activeOutput_) {
            std::fill_n(stereo, 2 * static_cast<size_t>(frames), 0.0f);
            return;
        }
        ring->pull(stereo, frames);
        renderSources(stereo, frames);
    };
}

// The new device runs (handing over silence) before the old one stops, and the mix passes from
// one to the other between two blocks: nothing of the song is lost or played twice, and no
// restart of the audio library lies between them.
bool Mixer::move(const DeviceOpener& openDevice, int card) {
    if (manual_ || !device_) return false;
    int output = 0;
    {
        std::lock_guard guard(pullLock_);
        output = activeOutput_ + 1;
    }
    std::unique_ptr<OutputDevice> device = openDevice(pullFor(output));
    if (!device) return false;
    {
        std::lock_guard guard(pullLock_);
        activeOutput_ = output;
    }
    {
        std::lock_guard guard(structure);
        heardFloor_ = heardFrame();
        std::swap(device_, device);
        latencyFrames_ = std::llround(device_->latency() * OutputRate);
        ring_->setLead(LeadFor(latencyFrames_));
        card_ = card;
    }
    device.reset(); // the old device plays out what it holds and stops
    return true;
}

void Mixer::close() {
    card_ = -1;
    heardFloor_ = std::numeric_limits<qint64>::min();
    manual_ = nullptr;
    device_.reset();
    worker_.reset();
    std::scoped_lock guard(structure, render);
    // Tempo streams first: they read from their sources.
    std::erase_if(streams_, [](const auto& entry) { return entry.second->tempo() != nullptr; });
    streams_.clear();
    latencyFrames_ = 0;
    std::lock_guard sources(sourcesLock_);
    sources_.clear();
}

Handle Mixer::addSource(std::shared_ptr<RenderSource> source) {
    std::scoped_lock guard(structure, sourcesLock_);
    if (!source || !device_) return 0;
    const Handle handle = newHandle();
    sources_.emplace(handle, std::move(source));
    return handle;
}

bool Mixer::removeSource(Handle handle) {
    std::lock_guard guard(sourcesLock_);
    return sources_.erase(handle) > 0;
}

void Mixer::renderSources(float* stereo, int frames) {
    std::lock_guard guard(sourcesLock_);
    for (const auto& [handle, source] : sources_)
        source->render(stereo, frames);
}

Handle Mixer::newHandle() {
    if (nextHandle_ == 0) nextHandle_ = 1;
    return nextHandle_++;
}

Handle Mixer::add(std::unique_ptr<Stream> stream) {
    const Handle handle = stream->handle();
    streams_.emplace(handle, std::move(stream));
    return handle;
}

Stream* Mixer::find(Handle handle) const {
    const auto found = streams_.find(handle);
    return found == streams_.end() ? nullptr : found->second.get();
}

Stream* Mixer::reader(const Stream& source) const {
    for (const auto& [handle, stream] : streams_) {
        if (stream->source() == &source) return stream.get();
    }
    return nullptr;
}

Stream* Mixer::holderOf(Handle chainEntry) const {
    for (const auto& [handle, stream] : streams_) {
        if (stream->chain().holds(chainEntry)) return stream.get();
    }
    return nullptr;
}

// Makes the mix up to the ring's target, a block at a time, taking the render lock for each
// block only, so calls from the GUI get in between.
void Mixer::fill() {
    for (;;) {
        std::lock_guard guard(render);
        const int frames = std::min(ring_->wanted(), DeviceBlockFrames);
        if (frames < DeviceBlockFrames || !readyToMix()) return;
        mixBlock(frames);
    }
}

// A channel that plays but cannot be read without waiting (a long song's seek waiting for its
// index) holds the whole mix, so that every channel stays where the others are: the device plays
// out what was made and then silence, and the worker looks again at its next beat.
bool Mixer::readyToMix() const {
    return std::ranges::all_of(streams_, [](const auto& entry) {
        const Stream& stream = *entry.second;
        return stream.decoding() || !stream.playing || stream.ready();
    });
}

// A channel whose speed changed (tempo, pitch, frequency) starts a new line at this block.
void Mixer::mixBlock(int frames) {
    std::fill(block_.begin(), block_.end(), 0.0f);
    played_.clear();
    for (const auto& [handle, stream] : streams_) {
        if (stream->decoding() || !stream->playing) continue;
        played_.push_back({stream.get(), stream->position()});
        stream->mixInto(block_.data(), frames, OutputRate);
    }
    const quint64 start = ring_->written();
    ring_->push(block_.data(), frames);
    for (const auto& [stream, before] : played_) {
        ClockMark mark = stream->clock().last();
        const double speed = stream->framesPerMixFrame(OutputRate);
        if (speed != mark.speed) {
            mark.anchorPosition = before;
            mark.anchorAt = start;
            mark.speed = speed;
        }
        mark.position = stream->position();
        mark.at = ring_->written();
        mark.endAt = stream->playing ? 0 : mark.at;
        stream->clock().publish(mark);
    }
}

// Where a channel stands at the frame the device takes next: what it has handed over.
double Mixer::handedPosition(const Stream& stream) const {
    return stream.clock().heardPosition(static_cast<qint64>(ring_->next()),
                                        static_cast<double>(stream.lengthFrames()), stream.loops());
}

quint64 Mixer::remix(const Stream* except) {
    std::vector<std::pair<Stream*, double>> playing;
    for (const auto& [handle, stream] : streams_) {
        if (stream->playing && stream.get() != except)
            playing.emplace_back(stream.get(), handedPosition(*stream));
    }
    ring_->flush();
    const quint64 at = ring_->written();
    for (const auto& [stream, handed] : playing) {
        stream->seek(static_cast<qint64>(std::llround(handed)));
        ClockMark mark = stream->clock().last();
        mark.anchorPosition = mark.position = stream->position();
        mark.anchorAt = mark.at = at;
        mark.speed = stream->framesPerMixFrame(OutputRate);
        mark.endAt = 0;
        stream->clock().publish(mark);
    }
    return at;
}

// Made on the caller's thread, so that the device takes the change soon however long the worker
// waits to be scheduled on a busy machine; the worker makes the rest (with a device of a large
// buffer, the rest of the lead too: the caller does not pay for the buffer's size).
void Mixer::makeLead() {
    for (int made = 0; made < RingLead && ring_->wanted() >= DeviceBlockFrames && readyToMix();
         made += DeviceBlockFrames)
        mixBlock(DeviceBlockFrames);
    if (worker_) worker_->wake();
}

void Mixer::play(Stream& stream) {
    if (stream.playing) return;
    const quint64 start = remix(nullptr);
    const double position = stream.position();
    stream.clock().publish({position, start, stream.framesPerMixFrame(OutputRate), position, start,
                            position, start, 0});
    stream.playing = true;
    makeLead();
}

// The channel stops where the listener is, going back to what it handed over.
void Mixer::stop(Stream& stream) {
    if (!stream.playing) return;
    const double handed = handedPosition(stream);
    stream.playing = false;
    remix(nullptr);
    stream.seek(static_cast<qint64>(std::llround(handed)));
    stream.clock().publish(ClockMark::still(handed));
    makeLead();
}

// A channel that ran out in the mix made ahead still plays for the listener until its end is
// heard: a seek then takes it on from the new place, as it does a channel that plays. Left
// standing there, it would play no more while everyone (ChannelPlaying too) took it as playing.
bool Mixer::seek(Stream& stream, qint64 frame) {
    const bool heardPlaying = stream.playing || (!stream.decoding() && sounding(stream));
    if (!heardPlaying) {
        if (!stream.seek(frame)) return false;
        if (!stream.decoding()) stream.markStill();
        return true;
    }
    if (!stream.seek(frame)) return false;
    stream.playing = true;
    const quint64 at = remix(&stream);
    const double position = stream.position();
    stream.clock().publish({position, at, stream.framesPerMixFrame(OutputRate), position, at,
                            position, at, 0});
    makeLead();
    return true;
}

void Mixer::changed(Stream& stream) {
    if (!stream.playing) return;
    remix(nullptr);
    makeLead();
}

void Mixer::forget(Stream& stream) {
    if (!stream.playing) return;
    stream.playing = false;
    remix(nullptr);
    makeLead();
}

qint64 Mixer::heardFrame() const {
    const qint64 heard =
        static_cast<qint64>(ring_->next()) - latencyFrames_.load(std::memory_order_relaxed);
    return std::max(heard, heardFloor_.load(std::memory_order_relaxed));
}

double Mixer::heardPosition(const Stream& stream) const {
    return stream.clock().heardPosition(heardFrame(), static_cast<double>(stream.lengthFrames()),
                                        stream.loops());
}

bool Mixer::sounding(const Stream& stream) const {
    return stream.playing || stream.clock().sounding(heardFrame());
}

bool Mixer::ranOut(const Stream& stream) const {
    return !stream.playing && stream.clock().ranOut(heardFrame());
}

} // namespace canterel::platform::audio
