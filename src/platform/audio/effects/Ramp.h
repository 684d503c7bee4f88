#pragma once

namespace canterel::platform::audio {

// A value that glides linearly to a new target over one block, so that parameter changes do
// not click.
class Ramp {
public:
    explicit Ramp(float value = 0) : value_(value), target_(value) {}

    void set(float target, int frames) {
        target_ = target;
        step_ = frames > 0 ? (target - value_) / static_cast<float>(frames) : 0.0f;
        if (frames <= 0) value_ = target;
    }
    float next() {
        value_ += step_;
        return value_;
    }
    // Lands exactly on the target at the end of the block.
    void finish() {
        value_ = target_;
        step_ = 0;
    }
    bool moving() const { return value_ != target_; }
    float value() const { return value_; }
    float target() const { return target_; }

private:
    float value_;
    float target_;
    float step_ = 0;
};

} // namespace canterel::platform::audio
