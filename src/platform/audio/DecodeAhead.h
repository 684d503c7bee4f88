#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace canterel::platform::audio {

// The worker that keeps the mix made ahead of the device: calls `fill` whenever woken and at
// least every few milliseconds, so decoding, stretching and effects never run on the device
// thread. Destruction stops and joins it.
class DecodeAhead {
public:
    explicit DecodeAhead(std::function<void()> fill);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Fills now rather than at the next beat (after a seek or a flush).
    void wake();

private:
    void run();

    std::function<void()> fill_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stop_ = false;
    bool pending_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace canterel::platform::audio
