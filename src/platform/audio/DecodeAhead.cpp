/*
 * Runs a callback on a worker thread, again after each beat or sooner when woken, until
 * destruction.
 */
#include "platform/audio/DecodeAhead.h"

#include <chrono>

namespace canterel::platform::audio {

namespace {
// Well under the device's block (5.8 ms at 256 frames), far under the ring's length.
constexpr auto Beat = std::chrono::milliseconds(2);
} // namespace

DecodeAhead::DecodeAhead(std::function<void()> fill)
    : fill_(std::move(fill)), thread_([this] { run(); }) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard guard(mutex_);
        stop_ = true;
    }
    woken_.notify_one();
    thread_.join();
}

void DecodeAhead::wake() {
    {
        std::lock_guard guard(mutex_);
        pending_ = true;
    }
    woken_.notify_one();
}

void DecodeAhead::run() {
    std::unique_lock guard(mutex_);
    while (!stop_) {
        // Cleared before filling, so a wake() during fill_() starts another round at once; the
        // mutex is free meanwhile, so wake() does not wait for the fill.
        pending_ = false;
        guard.unlock();
        fill_();
        guard.lock();
        woken_.wait_for(guard, Beat, [this] { return stop_ || pending_; });
    }
}

} // namespace canterel::platform::audio
