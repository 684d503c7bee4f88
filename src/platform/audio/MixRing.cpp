/*
 * Carries stereo frames from producer to consumer through a ring indexed by growing frame numbers.
 * push() publishes write_ and pull() publishes read_, each after its copying is done. flush() only
 * marks a frame in flushAt_; a later push() passes that mark to skipTo_ once enough frames follow
 * it, and the next pull() jumps there and fades.
 */
#include "platform/audio/MixRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canterel::platform::audio {

MixRing::MixRing(int capacity, int target, int lead, int fade)
    : mask_(static_cast<quint64>(capacity) - 1), target_(target), lead_(lead),
      frames_(2 * static_cast<size_t>(capacity)), fading_(2 * static_cast<size_t>(fade)) {}

void MixRing::pull(float* stereo, int frames) {
    quint64 read = read_.load(std::memory_order_relaxed);
    const quint64 skip = skipTo_.load(std::memory_order_acquire);
    // A consumer that has already played through the old frames is past the mark and goes on
    // without a jump.
    if (skip > read) {
        keepForFade(read, skip);
        read = skip;
    }
    const quint64 write = write_.load(std::memory_order_acquire);
    // All or nothing: a short remainder stays for a later pull, and only a jump moves the read
    // position. A fade under way is dropped, as the silence has broken off the old sound.
    if (write - read < static_cast<quint64>(frames)) {
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        underruns_.fetch_add(1, std::memory_order_relaxed);
        fadeDone_ = fadeFrames_;
        read_.store(read, std::memory_order_release);
        return;
    }
    const quint64 at = read & mask_;
    // Split at the ring's end: with capacity 8, 4 frames from index 6 are 2 from the end and 2
    // from the start.
    const auto first = static_cast<int>(std::min<quint64>(frames, mask_ + 1 - at));
    std::copy_n(frames_.data() + 2 * at, 2 * first, stereo);
    std::copy_n(frames_.data(), 2 * (frames - first), stereo + 2 * first);
    if (fadeDone_ < fadeFrames_) crossfade(stereo, frames);
    read_.store(read + static_cast<quint64>(frames), std::memory_order_release);
}

// The old mix as it would have gone on from `from` (its frames up to `to` stay in the ring
// until the read position passes them).
void MixRing::keepForFade(quint64 from, quint64 to) {
    fadeFrames_ = static_cast<int>(std::min<quint64>(fading_.size() / 2, to - from));
    fadeDone_ = 0;
    for (int i = 0; i < fadeFrames_; ++i) {
        const quint64 at = (from + static_cast<quint64>(i)) & mask_;
        fading_[2 * static_cast<size_t>(i)] = frames_[2 * at];
        fading_[2 * static_cast<size_t>(i) + 1] = frames_[2 * at + 1];
    }
}

// A raised-cosine crossfade: neither side starts or stops with a step.
void MixRing::crossfade(float* stereo, int frames) {
    for (int i = 0; i < frames && fadeDone_ < fadeFrames_; ++i, ++fadeDone_) {
        // The + 1 on both sides keeps the weight off 0 and 1: a fade of 3 frames gives about 0.15,
        // 0.5 and 0.85. fadeDone_ lasts across pulls, so a fade may span blocks.
        const double phase = std::numbers::pi * (fadeDone_ + 1) / (fadeFrames_ + 1);
        const auto weight = static_cast<float>(0.5 - 0.5 * std::cos(phase));
        const float* old = fading_.data() + 2 * static_cast<size_t>(fadeDone_);
        for (int c = 0; c < 2; ++c) {
            float& sample = stereo[2 * i + c];
            sample = old[c] + (sample - old[c]) * weight;
        }
    }
}

quint64 MixRing::next() const {
    return std::max(read_.load(std::memory_order_acquire),
                    flushAt_.load(std::memory_order_acquire));
}

int MixRing::wanted() const {
    const quint64 write = write_.load(std::memory_order_relaxed);
    const quint64 read = read_.load(std::memory_order_acquire);
    // Counted from a pending flush, not from read_: right after flush() it is 0, so the whole
    // target is wanted again, while `room` still protects the unread old frames.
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
    const quint64 written = write + static_cast<quint64>(frames);
    write_.store(written, std::memory_order_release);
    // Only now is the new mix there to jump to.
    const quint64 flushAt = flushAt_.load(std::memory_order_relaxed);
    if (written - flushAt >= static_cast<quint64>(lead_.load(std::memory_order_relaxed)))
        skipTo_.store(flushAt, std::memory_order_release);
}

void MixRing::flush() {
    // A second flush before the lead is reached moves the mark on, so the first mark is not jumped
    // to.
    flushAt_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
}

} // namespace canterel::platform::audio
