#pragma once

#include <vector>

namespace canterel::platform::audio {

// Linear-phase filters over interleaved float sound, designed with a Kaiser window. Frequencies
// are fractions of the sample rate (0.5 is the Nyquist frequency).

// The Kaiser window at `x` from -1 to 1 (1 in the middle).
double KaiserWindow(double x, double beta);
// A low-pass of `count` taps (odd) whose response falls to half at `cutoff`.
std::vector<float> LowPassTaps(int count, double cutoff, double kaiserBeta);
// A Hilbert transformer of `count` taps (odd): every frequency well inside (0, 0.5) comes out a
// quarter turn late, at the same level. Every second tap is zero.
std::vector<float> HilbertTaps(int count, double kaiserBeta);

// A filter that runs block by block over a stream, keeping what it needs of the blocks before.
class FirFilter {
public:
    FirFilter(std::vector<float> taps, int channels);

    // Filters `frames` frames of `in` into `out` (which must not overlap `in`).
    void run(const float* in, float* out, int frames);
    // The input of the last run, as late as the filter makes it: the frames that line up with
    // its output.
    const float* delayedInput() const;
    // Frames the output lies behind the input.
    int delay() const { return static_cast<int>(taps_.size() - 1) / 2; }
    void clear();

private:
    std::vector<float> taps_;
    int channels_;
    // The (taps - 1) input frames before the last block, followed by that block.
    std::vector<float> history_;
};

} // namespace canterel::platform::audio
