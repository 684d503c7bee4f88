#include "platform/audio/MixRing.h"

#include <algorithm>

namespace canterel::platform::audio {

MixRing::MixRing(int capacity, int target)
    : mask_(static_cast<quint64>(capacity) - 1), target_(target),
      frames_(2 * static_cast<size_t>(capacity)) {}

void MixRing::pull(float* stereo, int frames) {
    quint64 read = read_.load(std::memory_order_relaxed);
    const quint64 skip = skipTo_.load(std::memory_order_acquire);
    read = std::max(read, skip);
    const quint64 write = write_.load(std::memory_order_acquire);
    if (write - read < static_cast<quint64>(frames)) {
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        underruns_.fetch_add(1, std::memory_order_relaxed);
        read_.store(read, std::memory_order_release);
        return;
    }
    const quint64 at = read & mask_;
    const auto first = static_cast<int>(std::min<quint64>(frames, mask_ + 1 - at));
    std::copy_n(frames_.data() + 2 * at, 2 * first, stereo);
    std::copy_n(frames_.data(), 2 * (frames - first), stereo + 2 * first);
    read_.store(read + static_cast<quint64>(frames), std::memory_order_release);
}

quint64 MixRing::next() const {
    return std::max(read_.load(std::memory_order_acquire),
                    flushAt_.load(std::memory_order_acquire));
}

int MixRing::wanted() const {
    const quint64 write = write_.load(std::memory_order_relaxed);
    const quint64 read = read_.load(std::memory_order_acquire);
    const auto ahead = static_cast<qint64>(write - next());
    const auto room = static_cast<qint64>(mask_ + 1 - (write - read));
    return static_cast<int>(std::max<qint64>(0, std::min<qint64>(target_ - ahead, room)));
}

void MixRing::push(const float* stereo, int frames) {
    const quint64 write = write_.load(std::memory_order_relaxed);
    const quint64 at = write & mask_;
    const auto first = static_cast<int>(std::min<quint64>(frames, mask_ + 1 - at));
    std::copy_n(stereo, 2 * first, frames_.data() + 2 * at);
    std::copy_n(stereo + 2 * first, 2 * (frames - first), frames_.data());
    write_.store(write + static_cast<quint64>(frames), std::memory_order_release);
    // Only now is the new mix there to jump to.
    skipTo_.store(flushAt_.load(std::memory_order_relaxed), std::memory_order_release);
}

void MixRing::flush() {
    flushAt_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
}

} // namespace canterel::platform::audio
