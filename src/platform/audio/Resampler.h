#pragma once

#include <vector>

namespace canterel::platform::audio {

// Changes the rate of interleaved float sound by any ratio, as a stream: a Kaiser-windowed sinc
// whose response falls to half at the lower of the two rates' Nyquist frequencies, flat to 91 %
// of it and about 60 dB down from 109 %.
//
// Output frame n stands for input position n / ratio: the output is not delayed, it only waits
// for the input the window reaches ahead (see reach()).
class Resampler {
public:
    explicit Resampler(int channels);

    // Output frames per input frame. Clears.
    void setRatio(double ratio);
    void clear();
    void push(const float* interleaved, int frames);
    // Writes up to `frames` output frames as far as the input pushed allows; the frames written.
    int pull(float* interleaved, int frames);
    // Input frames the window reaches on each side of a point.
    int reach() const { return reach_; }

private:
    void design();

    int channels_;
    double step_ = 1; // input frames per output frame
    int reach_ = 0;
    int taps_ = 0;
    // The window's taps for Phases points between two input frames, and one more.
    std::vector<float> table_;
    // Planar input, from the first frame the next output needs.
    std::vector<std::vector<float>> input_;
    double position_ = 0; // of the next output frame, in frames of input_
    std::vector<float> kernel_;
};

} // namespace canterel::platform::audio
