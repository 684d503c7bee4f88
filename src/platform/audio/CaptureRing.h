#pragma once

#include <QtGlobal>
#include <atomic>
#include <vector>

namespace canterel::platform::audio {

// One whole buffer of captured sound: 16-bit interleaved samples with the moment its first
// frame entered the microphone, told as the output mix frame being heard then (OutputRate
// frames, fractional), so a reader can ask what the listener heard while it was sung.
struct CapturedBuffer {
    std::vector<qint16> samples;
    int channels = 1;
    int rate = 0;
    double heardFrame = 0;
    quint64 firstFrame = 0; // the number of its first frame since the capture opened

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// Captured buffers on their way from the device's thread (one producer) to the GUI thread (one
// consumer), without a lock. The producer gathers frames into a buffer of its own and hands the
// whole buffer over; when the consumer is so far behind that no slot is free, that buffer is
// dropped and counted, never one already handed over.
class CaptureRing {
public:
    // `bufferSamples` a multiple of `channels`; `slotCount` a power of two.
    CaptureRing(int bufferSamples, int slotCount, int channels, int rate);

    // Producer. Appends `frames` frames; the first was captured at heard frame `heardFirst` and
    // each next one `heardPerFrame` later. Answers how many buffers were completed.
    int write(const qint16* samples, int frames, double heardFirst, double heardPerFrame);

    // Consumer. The oldest buffer handed over, moved into `buffer`; false when none waits.
    bool take(CapturedBuffer& buffer);

    // Any thread.
    quint64 framesCaptured() const { return captured_.load(std::memory_order_relaxed); }
    quint64 framesDropped() const { return dropped_.load(std::memory_order_relaxed); }
    int bufferFrames() const { return bufferSamples_ / channels_; }

private:
    void handOver();

    const int bufferSamples_;
    const int channels_;
    const int rate_;
    const quint64 mask_;
    std::vector<CapturedBuffer> slots_;
    CapturedBuffer filling_; // the producer's own
    int filled_ = 0;         // samples in filling_
    quint64 nextFrame_ = 0;
    std::atomic<quint64> write_{0};
    std::atomic<quint64> read_{0};
    std::atomic<quint64> captured_{0};
    std::atomic<quint64> dropped_{0};
};

} // namespace canterel::platform::audio
