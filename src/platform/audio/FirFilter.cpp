/*
 * Designs windowed filter taps and applies them to interleaved sound in blocks. The tap makers
 * multiply an ideal response by a Kaiser window to bound its length. run() keeps the last taps - 1
 * input frames in history_, so where a stream is split into blocks does not matter to the output,
 * and delayedInput() reads from the same buffer.
 */
#include "platform/audio/FirFilter.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

// The modified Bessel function of order 0, by its series.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

double Kaiser(int i, int count, double beta) {
    // Maps index 0 to -1 and the last to 1, so count must be above 1; of 5 taps, index 2 gives 0.
    return KaiserWindow(2.0 * i / (count - 1) - 1.0, beta);
}

} // namespace

double KaiserWindow(double x, double beta) {
    return BesselI0(beta * std::sqrt(std::max(0.0, 1.0 - x * x))) / BesselI0(beta);
}

std::vector<float> LowPassTaps(int count, double cutoff, double kaiserBeta) {
    std::vector<float> taps(static_cast<size_t>(count));
    const int middle = (count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const int k = i - middle;
        // At k = 0 the quotient would be 0 / 0, so its limit is used.
        const double sinc = k == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * k) / (M_PI * k);
        taps[static_cast<size_t>(i)] = static_cast<float>(sinc * Kaiser(i, count, kaiserBeta));
    }
    return taps;
}

std::vector<float> HilbertTaps(int count, double kaiserBeta) {
    std::vector<float> taps(static_cast<size_t>(count));
    const int middle = (count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const int k = i - middle;
        // Even offsets, the middle included, keep the zero they were made with, and run() skips
        // them.
        if (k % 2 != 0)
            taps[static_cast<size_t>(i)] =
                static_cast<float>(2.0 / (M_PI * k) * Kaiser(i, count, kaiserBeta));
    }
    return taps;
}

FirFilter::FirFilter(std::vector<float> taps, int channels)
    : taps_(std::move(taps)), channels_(channels),
      history_((taps_.size() - 1) * static_cast<size_t>(channels)) {}

// Tap by tap over the whole block: the inner loop runs over consecutive samples, which the
// compiler turns into vector instructions.
void FirFilter::run(const float* in, float* out, int frames) {
    const size_t kept = (taps_.size() - 1) * static_cast<size_t>(channels_);
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    // The last (taps - 1) frames of what came before, moved to the front.
    std::copy(history_.end() - static_cast<std::ptrdiff_t>(kept), history_.end(), history_.begin());
    history_.resize(kept + samples);
    std::copy_n(in, samples, history_.begin() + static_cast<std::ptrdiff_t>(kept));
    std::fill_n(out, samples, 0.0f);
    const size_t last = taps_.size() - 1;
    for (size_t k = 0; k <= last; ++k) {
        const float tap = taps_[k];
        if (tap == 0.0f) continue;
        // Tap 0 meets the newest frame: with 5 taps, output frame 0 takes tap 0 from history frame
        // 4 and tap 4 from frame 0.
        const float* from = history_.data() + (last - k) * static_cast<size_t>(channels_);
        for (size_t i = 0; i < samples; ++i)
            out[i] += tap * from[i];
    }
}

const float* FirFilter::delayedInput() const {
    // With 5 taps the delay is 2, so this starts at history frame 2; the pointer holds until the
    // next run() or clear().
    return history_.data() + static_cast<size_t>(taps_.size() - 1 - static_cast<size_t>(delay())) *
                                 static_cast<size_t>(channels_);
}

void FirFilter::clear() {
    history_.assign((taps_.size() - 1) * static_cast<size_t>(channels_), 0.0f);
}

} // namespace canterel::platform::audio
