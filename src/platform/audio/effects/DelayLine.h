#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace canterel::platform::audio {

// A circular buffer of one channel's past samples, read at fractional delays. Sized once at
// construction, so reading and writing never allocate.
class DelayLine {
public:
    explicit DelayLine(int maxDelayFrames = 1) {
        size_t size = 1;
        while (size < static_cast<size_t>(std::max(maxDelayFrames, 1)) + 2)
            size <<= 1;
        buffer_.assign(size, 0.0f);
        mask_ = size - 1;
    }

    // The sample written `delay` frames ago (1 = the latest), interpolated linearly.
    float read(float delay) const {
        delay = std::clamp(delay, 1.0f, static_cast<float>(mask_ - 1));
        const auto whole = static_cast<size_t>(delay);
        const float fraction = delay - static_cast<float>(whole);
        const float a = buffer_[(position_ - whole) & mask_];
        const float b = buffer_[(position_ - whole - 1) & mask_];
        return a + (b - a) * fraction;
    }

    // The sample written `delay` whole frames ago (1 = the latest).
    float readWhole(int delay) const {
        return buffer_[(position_ - static_cast<size_t>(delay)) & mask_];
    }

    void write(float sample) {
        // A tail decaying in a feedback loop would otherwise end in slow denormal numbers.
        buffer_[position_] = std::fabs(sample) < 1e-20f ? 0.0f : sample;
        position_ = (position_ + 1) & mask_;
    }

    void clear() { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }

private:
    std::vector<float> buffer_;
    size_t mask_ = 0;
    size_t position_ = 0;
};

} // namespace canterel::platform::audio
