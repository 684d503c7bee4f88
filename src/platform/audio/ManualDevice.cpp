/*
 * Renders on the caller's thread, only when advance() is called, in pieces that fit block_; with a
 * null `stereo` the mix is still rendered, but its samples are discarded.
 */
#include "platform/audio/OutputDevice.h"

#include <algorithm>

namespace canterel::platform::audio {

ManualDevice::ManualDevice(RenderFunction render, double latency)
    : render_(std::move(render)), latency_(latency), block_(2 * DeviceBlockFrames) {}

void ManualDevice::advance(int frames, float* stereo) {
    while (frames > 0) {
        const int n = std::min(frames, DeviceBlockFrames);
        render_(block_.data(), n);
        if (stereo) stereo = std::copy(block_.begin(), block_.begin() + 2 * n, stereo);
        frames -= n;
    }
}

} // namespace canterel::platform::audio
