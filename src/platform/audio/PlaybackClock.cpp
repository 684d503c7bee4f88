/*
 * Carries a channel's place in the mix from one writer to lock-free readers. publish() spreads a
 * ClockMark over separate atomics, and read() gathers them back into one consistent mark, from
 * which heardPosition() and linePosition() work out a position. sounding() and ranOut() need just
 * the end frame, so they load that one atomic and skip the sequence check.
 */
#include "platform/audio/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

// A sequence lock: the writer makes the count odd while it changes the fields; a reader retries
// when the count was odd or moved while it read them.
void PlaybackClock::publish(const ClockMark& mark) {
    last_ = mark;
    const quint32 sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    // Keeps the odd count ahead of the field stores: a reader that picks up a new field value then
    // finds the count moved and retries.
    std::atomic_thread_fence(std::memory_order_release);
    anchorPosition_.store(mark.anchorPosition, std::memory_order_relaxed);
    anchorAt_.store(mark.anchorAt, std::memory_order_relaxed);
    speed_.store(mark.speed, std::memory_order_relaxed);
    position_.store(mark.position, std::memory_order_relaxed);
    at_.store(mark.at, std::memory_order_relaxed);
    runPosition_.store(mark.runPosition, std::memory_order_relaxed);
    runStart_.store(mark.runStart, std::memory_order_relaxed);
    endAt_.store(mark.endAt, std::memory_order_relaxed);
    // A count of 4 went to 5 during the change and is now 6; release makes the fields visible to a
    // reader that loads 6.
    sequence_.store(sequence + 2, std::memory_order_release);
}

ClockMark PlaybackClock::read() const {
    for (;;) {
        const quint32 before = sequence_.load(std::memory_order_acquire);
        ClockMark mark;
        mark.anchorPosition = anchorPosition_.load(std::memory_order_relaxed);
        mark.anchorAt = anchorAt_.load(std::memory_order_relaxed);
        mark.speed = speed_.load(std::memory_order_relaxed);
        mark.position = position_.load(std::memory_order_relaxed);
        mark.at = at_.load(std::memory_order_relaxed);
        mark.runPosition = runPosition_.load(std::memory_order_relaxed);
        mark.runStart = runStart_.load(std::memory_order_relaxed);
        mark.endAt = endAt_.load(std::memory_order_relaxed);
        // Holds the field loads before the second load of the count; otherwise a change during
        // them could pass unnoticed.
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before) return mark;
    }
}

double PlaybackClock::heardPosition(qint64 heard, double length, bool loops) const {
    const ClockMark mark = read();
    if (heard < static_cast<qint64>(mark.runStart)) return mark.runPosition;
    double position = mark.position;
    // With anchor position 1000 at mix frame 500 and speed 1.5, frame 700 gives 1000 + 200 * 1.5 =
    // 1300. The subtraction is signed, so a frame before the anchor counts backwards instead of
    // wrapping.
    if (heard < static_cast<qint64>(mark.at))
        position = mark.anchorPosition +
                   static_cast<double>(heard - static_cast<qint64>(mark.anchorAt)) * mark.speed;
    // fmod keeps the sign of its argument, hence the floor at 0 first; at length 1000, position
    // 2300 becomes 300.
    if (loops && length > 0)
        position = std::fmod(std::max(position, 0.0), length);
    else
        position = std::max(position, mark.runPosition);
    // std::clamp needs its upper bound no lower than its lower one, so a negative length counts as
    // 0.
    return std::clamp(position, 0.0, std::max(length, 0.0));
}

double PlaybackClock::linePosition(qint64 heard) const {
    const ClockMark mark = read();
    const auto runStart = static_cast<qint64>(mark.runStart);
    const auto at = static_cast<qint64>(mark.at);
    if (heard < runStart)
        return mark.runPosition - static_cast<double>(runStart - heard) * mark.speed;
    if (heard < at)
        return mark.anchorPosition +
               static_cast<double>(heard - static_cast<qint64>(mark.anchorAt)) * mark.speed;
    return mark.position + static_cast<double>(heard - at) * mark.speed;
}

bool PlaybackClock::sounding(qint64 heard) const {
    const quint64 end = endAt_.load(std::memory_order_acquire);
    // An end of 0 means none is set, and then both this and ranOut() answer false.
    return end != 0 && heard < static_cast<qint64>(end);
}

bool PlaybackClock::ranOut(qint64 heard) const {
    const quint64 end = endAt_.load(std::memory_order_acquire);
    return end != 0 && heard >= static_cast<qint64>(end);
}

} // namespace canterel::platform::audio
