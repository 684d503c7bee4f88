#pragma once

#include <QtGlobal>
#include <atomic>
#include <vector>

namespace canterel::platform::audio {

// The mix made ahead of the device: stereo frames written by one producer (the decode-ahead
// worker, or the manual device's caller) and read by one consumer (the device thread), without
// a lock. Frames are numbered from the start of output; the numbers only grow.
//
// A flush does not take back what was written: the producer names the frame from which its new
// mix begins, and the consumer jumps over the old frames before it once `lead` frames of the new
// mix are there, so a change is heard within a block and a decode step without the device
// waiting for it (until then the old mix plays on: a read that stalls right after a change
// holds the old sound, not silence). At the jump the consumer crossfades from the old mix into
// the new one over `fade` frames, so the splice makes no click.
class MixRing {
public:
    // `capacity` a power of two; `target` the frames the producer keeps ahead (at most a quarter
    // of the capacity, so stale frames and a fresh fill fit side by side); `lead` at most
    // `target`.
    MixRing(int capacity, int target, int lead, int fade);

    // The frames of a new mix there before the consumer jumps to it, at most the target. A device
    // may take its whole buffer in one go (a sink that wakes once a period): with less than that
    // made, the jump would be followed by silence.
    void setLead(int lead) { lead_.store(lead, std::memory_order_relaxed); }

    // Consumer. Copies `frames` frames to `stereo`, or, when fewer are there, writes silence
    // and counts an underrun. Never waits, never allocates.
    void pull(float* stereo, int frames);

    // Producer. Frames it may add now to reach the target (also bounded by unread frames).
    int wanted() const;
    // Appends frames; `frames` at most wanted().
    void push(const float* stereo, int frames);
    // The frames written so far: the number of the next frame pushed.
    quint64 written() const { return write_.load(std::memory_order_relaxed); }
    // Starts a new mix at the next frame pushed: the consumer skips what lies before it once
    // the producer has pushed `lead` frames of it.
    void flush();

    // Any thread. The frame the device takes next, counting a pending flush as done.
    quint64 next() const;
    quint64 underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    void keepForFade(quint64 from, quint64 to);
    void crossfade(float* stereo, int frames);

    const quint64 mask_;
    const int target_;
    std::atomic<int> lead_;
    std::vector<float> frames_;
    std::atomic<quint64> write_{0};
    std::atomic<quint64> read_{0};
    std::atomic<quint64> skipTo_{0};  // published with a push: the consumer jumps here
    std::atomic<quint64> flushAt_{0}; // named by flush(), published with a later push
    std::atomic<quint64> underruns_{0};
    // Consumer only: the old mix's frames after the jump, faded out under the new ones.
    std::vector<float> fading_;
    int fadeFrames_ = 0;
    int fadeDone_ = 0;
};

} // namespace canterel::platform::audio
