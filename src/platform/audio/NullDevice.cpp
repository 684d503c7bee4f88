#include "platform/audio/OutputDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace canterel::platform::audio {

namespace {

// Renders block after block and waits until each would have been heard: paced by the clock
// from the start, so waiting errors do not add up.
class NullDevice final : public OutputDevice {
public:
    NullDevice(int rate, RenderFunction render)
        : rate_(rate), render_(std::move(render)), block_(2 * DeviceBlockFrames),
          thread_([this] { run(); }) {}

    ~NullDevice() override {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        long long frames = 0;
        while (!stop_) {
            std::fill(block_.begin(), block_.end(), 0.0f);
            render_(block_.data(), DeviceBlockFrames);
            frames += DeviceBlockFrames;
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(frames * 1000000 / rate_));
        }
    }

    int rate_;
    RenderFunction render_;
    std::vector<float> block_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

std::unique_ptr<OutputDevice> OpenNullDevice(int rate, RenderFunction render) {
    return std::make_unique<NullDevice>(rate, std::move(render));
}

} // namespace canterel::platform::audio
