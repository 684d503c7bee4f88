/*
 * Passes recorded sound from one thread to another in whole buffers. write() gathers frames in a
 * private buffer, and handOver() copies it into a slot once it is full; take() copies the oldest
 * slot out. write_ and read_ only grow: their difference is the number of waiting buffers, and the
 * mask turns each into a slot index.
 */
#include "platform/audio/CaptureRing.h"

#include <algorithm>

namespace canterel::platform::audio {

CaptureRing::CaptureRing(int bufferSamples, int slotCount, int channels, int rate)
    : bufferSamples_(bufferSamples), channels_(channels), rate_(rate),
      mask_(static_cast<quint64>(slotCount) - 1), slots_(static_cast<size_t>(slotCount)) {
    for (CapturedBuffer& slot : slots_)
        slot.samples.resize(static_cast<size_t>(bufferSamples));
    filling_.samples.resize(static_cast<size_t>(bufferSamples));
    filling_.channels = channels;
    filling_.rate = rate;
}

int CaptureRing::write(const qint16* samples, int frames, double heardFirst,
                       double heardPerFrame) {
    int completed = 0;
    int done = 0;
    while (done < frames) {
        if (filled_ == 0) {
            // The time is taken anew at each buffer's first frame: with 4-frame buffers, 6 frames
            // from heard frame 100, 1 apart, give one buffer stamped 100 and start another stamped
            // 104.
            filling_.heardFrame = heardFirst + done * heardPerFrame;
            filling_.firstFrame = nextFrame_;
        }
        const int room = (bufferSamples_ - filled_) / channels_;
        const int n = std::min(room, frames - done);
        std::copy_n(samples + static_cast<size_t>(done) * channels_, n * channels_,
                    filling_.samples.begin() + filled_);
        filled_ += n * channels_;
        done += n;
        nextFrame_ += static_cast<quint64>(n);
        captured_.fetch_add(static_cast<quint64>(n), std::memory_order_relaxed);
        if (filled_ == bufferSamples_) {
            handOver();
            ++completed;
        }
    }
    return completed;
}

void CaptureRing::handOver() {
    filled_ = 0;
    const quint64 w = write_.load(std::memory_order_relaxed);
    // Full when every slot waits: with 4 slots, 4 - 0 > 3. nextFrame_ has already moved on, so a
    // drop shows as a gap in firstFrame.
    if (w - read_.load(std::memory_order_acquire) > mask_) {
        dropped_.fetch_add(static_cast<quint64>(bufferFrames()), std::memory_order_relaxed);
        return;
    }
    CapturedBuffer& slot = slots_[w & mask_];
    std::copy(filling_.samples.begin(), filling_.samples.end(), slot.samples.begin());
    slot.channels = channels_;
    slot.rate = rate_;
    slot.heardFrame = filling_.heardFrame;
    slot.firstFrame = filling_.firstFrame;
    write_.store(w + 1, std::memory_order_release);
}

bool CaptureRing::take(CapturedBuffer& buffer) {
    const quint64 r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    const CapturedBuffer& slot = slots_[r & mask_];
    buffer.samples.assign(slot.samples.begin(), slot.samples.end());
    buffer.channels = slot.channels;
    buffer.rate = slot.rate;
    buffer.heardFrame = slot.heardFrame;
    buffer.firstFrame = slot.firstFrame;
    // Released only after the copy, since from here on the producer may overwrite the slot.
    read_.store(r + 1, std::memory_order_release);
    return true;
}

} // namespace canterel::platform::audio
