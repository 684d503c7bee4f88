#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/audio/DecodeAhead.h"
#include "platform/audio/MixRing.h"
#include "platform/audio/OutputDevice.h"
#include "platform/audio/Stream.h"

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace canterel::platform::audio {

// The engine's state: its channels, the mix made ahead of the device, the device.
//
// Two locks. `structure` guards the set of channels: it is held only by the calls that add or
// free channels and by the position, length and play-flag queries, never by the audio path, so
// those queries never wait on it. `render` guards the channels' state: the decode-ahead worker
// holds it while it mixes a block, and the calls that change a channel take it. Whoever takes
// both takes `structure` first. DSP callbacks run under `render` and must not call the engine.
class Mixer {
public:
    static Mixer& instance();
    ~Mixer() { close(); }

    using DeviceOpener = std::function<std::unique_ptr<OutputDevice>(RenderFunction)>;
    // Starts output on the device `openDevice` makes (or on the manual device); false when
    // nothing runs.
    bool open(bool manual, double manualLatency, const DeviceOpener& openDevice);
    // Moves the running output to the device `openDevice` makes, with every channel and the mix
    // made ahead: the new device takes the mix from the frame where the old one left it. False,
    // with the old device left playing, when the new one does not open or on the manual device.
    // `card` names the new device for `card()`.
    bool move(const DeviceOpener& openDevice, int card);
    // The sound card the output was last moved to; -1 after `open`.
    int card() const { return card_; }
    void close();
    ManualDevice* manual() const { return manual_; }
    const OutputDevice* device() const { return device_.get(); }

    Handle add(std::unique_ptr<Stream> stream); // takes both locks
    Stream* find(Handle handle) const;
    Stream* reader(const Stream& source) const;
    Stream* holderOf(Handle chainEntry) const;
    void erase(Handle handle) { streams_.erase(handle); }
    Handle newHandle();

    // Under `render`: play, stop, seek and the changes of a playing channel's speed or key are
    // heard at once. The mix made ahead is dropped and made again, every other channel that
    // plays going on from what it handed over, and the device crossfades into the new mix
    // within a block (see MixRing).
    void play(Stream& stream);
    void stop(Stream& stream);
    bool seek(Stream& stream, qint64 frame);
    // After a change of tempo, key or frequency: a playing channel's new sound follows at once.
    void changed(Stream& stream);
    // Where a channel stands for the next mix frame: a playing one where it hands over next, a
    // still one at its position (channel frames).
    double standing(const Stream& stream) const {
        return stream.playing ? handedPosition(stream) : stream.position();
    }
    // A channel about to be freed: what it has left in the mix made ahead goes.
    void forget(Stream& stream);

    // Sources rendered on the device thread as it pulls; see RenderSource.
    Handle addSource(std::shared_ptr<RenderSource> source);
    bool removeSource(Handle handle);

    // Any thread.
    qint64 heardFrame() const;
    double heardPosition(const Stream& stream) const;
    bool sounding(const Stream& stream) const;
    bool ranOut(const Stream& stream) const;
    quint64 underruns() const { return ring_->underruns(); }

    std::mutex structure;
    std::mutex render;

private:
    Mixer();
    void fill();
    // What device `output` hands each block: the mix while it is the active output, else
    // silence, so that two devices never take the same frames.
    RenderFunction pullFor(int output);
    bool readyToMix() const;
    void mixBlock(int frames);
    void renderSources(float* stereo, int frames);
    double handedPosition(const Stream& stream) const;
    // Drops the mix made ahead; the channels that play, but `except`, go back to what they
    // handed over and the mix is made again from there. The first frame of the new mix.
    quint64 remix(const Stream* except);
    // The first frames of the new mix, as many as the device waits for before it takes it.
    void makeLead();

    std::map<Handle, std::unique_ptr<Stream>> streams_;
    Handle nextHandle_ = 1;
    std::unique_ptr<MixRing> ring_;
    std::vector<float> block_;
    // The channels of the block being mixed, with their positions before it.
    std::vector<std::pair<Stream*, double>> played_;
    std::atomic<qint64> latencyFrames_{0};
    // The frame heard when the output last moved: a new device's longer latency must not take
    // the heard frame back, as the old device still plays out what it held.
    std::atomic<qint64> heardFloor_{std::numeric_limits<qint64>::min()};
    ManualDevice* manual_ = nullptr;
    std::mutex sourcesLock_; // held by the device thread only while the sources render
    std::map<Handle, std::shared_ptr<RenderSource>> sources_;
    std::unique_ptr<DecodeAhead> worker_;
    std::mutex pullLock_; // held by a device thread while it takes a block of the mix
    int activeOutput_ = 0; // under pullLock_: the output whose device takes the mix
    int card_ = -1;
    std::unique_ptr<OutputDevice> device_; // stops before the worker and the channels go
};

} // namespace canterel::platform::audio
