#include "platform/audio/DeviceThread.h"

#include <chrono>

namespace canterel::platform::audio {

namespace {

using Clock = std::chrono::steady_clock;

// Waits after each block until it would have been heard: paced by the clock from the start, so
// waiting errors do not add up.
class NullDevice final : public OutputDevice {
public:
    NullDevice(int rate, RenderFunction render)
        : rate_(rate),
          thread_(std::move(render), [this](const float*, int frames) { wait(frames); }) {}

private:
    void wait(int frames) {
        played_ += frames;
        std::this_thread::sleep_until(start_ +
                                      std::chrono::microseconds(played_ * 1000000 / rate_));
    }

    const int rate_;
    const Clock::time_point start_ = Clock::now();
    long long played_ = 0;
    DeviceThread thread_; // last: it stops before the members it uses go
};

} // namespace

std::unique_ptr<OutputDevice> OpenNullDevice(int rate, RenderFunction render) {
    return std::make_unique<NullDevice>(rate, std::move(render));
}

} // namespace canterel::platform::audio
