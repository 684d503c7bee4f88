#pragma once

#include "platform/audio/OutputDevice.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace canterel::platform::audio {

// The loop of a device that runs a thread of its own: takes the mix block after block into a
// block made once beforehand, and hands each to `deliver`, which also paces the loop (a blocking
// write, or a wait for the clock). Destruction stops and joins the thread, so a device declares
// it after everything `deliver` uses.
class DeviceThread {
public:
    using Deliver = std::function<void(const float* stereo, int frames)>;

    DeviceThread(RenderFunction render, Deliver deliver);
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

private:
    void run();

    RenderFunction render_;
    Deliver deliver_;
    std::vector<float> block_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace canterel::platform::audio
