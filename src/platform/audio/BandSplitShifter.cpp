#include "platform/audio/BandSplitShifter.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {

constexpr int SplitBlockFrames = 1024;
// The highest frequency the low band carries after the shift (10 kHz at 44.1 kHz): under a
// quarter of the rate, so that the half rate holds it and the images the interpolation back
// leaves start well above it.
constexpr double LowBandTop = 0.2268;
// The crossover's width, its length and window: about 63 dB down beyond the split.
constexpr double CrossoverWidth = 0.04;
constexpr int CrossoverTaps = 97;
constexpr double CrossoverBeta = 6.0;
// Back to the full rate: flat to LowBandTop, about 60 dB down from where the images start.
constexpr int InterpolationTaps = 81;
constexpr double InterpolationBeta = 5.8;
// The quarter turn for the frequency shift, true from about 2.5 kHz up: the high band starts
// above 3 kHz even for an octave up.
constexpr int HilbertTapCount = 47;
constexpr double HilbertBeta = 6.0;

std::vector<float> EveryOther(const std::vector<float>& taps, size_t first) {
    std::vector<float> phase;
    for (size_t i = first; i < taps.size(); i += 2)
        phase.push_back(2 * taps[i]);
    return phase;
}

std::vector<float> InterpolationTapsFrom(size_t first) {
    return EveryOther(LowPassTaps(InterpolationTaps, 0.25, InterpolationBeta), first);
}

} // namespace

int BandSplitShifter::FrameQueue::frames() const {
    return static_cast<int>((samples.size() - front) / static_cast<size_t>(channels));
}

void BandSplitShifter::FrameQueue::push(const float* interleaved, int count) {
    if (front > 0 && front >= samples.size() / 2) {
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(front));
        front = 0;
    }
    samples.insert(samples.end(), interleaved,
                   interleaved + static_cast<size_t>(count) * static_cast<size_t>(channels));
}

void BandSplitShifter::FrameQueue::pop(int count) {
    front += static_cast<size_t>(std::min(count, frames())) * static_cast<size_t>(channels);
}

BandSplitShifter::BandSplitShifter(int rate, int channels)
    : channels_(channels), lowShifter_(rate / 2, channels), resampler_(channels),
      crossover_(LowPassTaps(CrossoverTaps, LowBandTop - CrossoverWidth / 2, CrossoverBeta),
                 channels),
      hilbert_(HilbertTaps(HilbertTapCount, HilbertBeta), channels),
      upEven_(InterpolationTapsFrom(0), channels), upOdd_(InterpolationTapsFrom(1), channels) {
    low_.channels = high_.channels = channels;
    for (auto* block :
         {&lowBand_, &highBand_, &quadrature_, &half_, &even_, &odd_, &shifted_, &resampled_})
        block->resize(static_cast<size_t>(SplitBlockFrames) * static_cast<size_t>(channels));
    clear();
}

bool BandSplitShifter::Covers(int rate, double tempo, double semitones) {
    return tempo == 1 && std::abs(semitones) <= 12 && rate >= 40000;
}

// The split lies where the low band, once shifted, reaches LowBandTop; the high band is moved by
// as much as the shift moves the split, so the two meet there.
void BandSplitShifter::setPitchSemiTones(double semitones) {
    const double scale = std::pow(2.0, semitones / 12.0);
    const double split = std::min(LowBandTop, LowBandTop / scale) - CrossoverWidth / 2;
    crossover_ = FirFilter(LowPassTaps(CrossoverTaps, split, CrossoverBeta), channels_);
    shiftStep_ = 2 * M_PI * (scale - 1) * split;
    rise_ = scale >= 1;
    resampler_.setRatio(rise_ ? 1 / (2 * scale) : 2 / scale);
    lowShifter_.setTempo(1 / scale);
}

void BandSplitShifter::clear() {
    lowShifter_.clear();
    resampler_.clear();
    for (FirFilter* filter : {&crossover_, &hilbert_, &upEven_, &upOdd_})
        filter->clear();
    cosine_ = 1;
    sine_ = 0;
    framesIn_ = 0;
    low_.samples.clear();
    high_.samples.clear();
    low_.front = high_.front = 0;
    // Each band comes out as late as its filters make it.
    lowToDrop_ = crossover_.delay() + (rise_ ? (InterpolationTaps - 1) / 2 : 0);
    highToDrop_ = crossover_.delay() + hilbert_.delay();
    ended_ = false;
}

void BandSplitShifter::putSamples(const float* interleaved, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, SplitBlockFrames);
        process(interleaved, n);
        interleaved += static_cast<std::ptrdiff_t>(n) * channels_;
        frames -= n;
    }
}

void BandSplitShifter::process(const float* interleaved, int frames) {
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    crossover_.run(interleaved, lowBand_.data(), frames);
    const float* delayed = crossover_.delayedInput();
    for (size_t i = 0; i < samples; ++i)
        highBand_[i] = delayed[i] - lowBand_[i];
    shiftLowBand(frames);
    shiftHighBand(frames);
}

// Into the phase vocoder at half the rate: for a rise resampled to the new key, for a fall
// every even frame counted from the clear.
void BandSplitShifter::shiftLowBand(int frames) {
    if (rise_) {
        resampler_.push(lowBand_.data(), frames);
        while (const int made = resampler_.pull(half_.data(), SplitBlockFrames))
            lowShifter_.putSamples(half_.data(), made);
        return;
    }
    int halfFrames = 0;
    for (int i = 0; i < frames; ++i) {
        if ((framesIn_ + i) % 2 != 0) continue;
        std::copy_n(lowBand_.data() + static_cast<size_t>(i) * channels_, channels_,
                    half_.data() + static_cast<size_t>(halfFrames++) * channels_);
    }
    framesIn_ += frames;
    lowShifter_.putSamples(half_.data(), halfFrames);
}

// A single-sideband shift: the band and its quarter-turn copy turned by the shift's phase.
void BandSplitShifter::shiftHighBand(int frames) {
    hilbert_.run(highBand_.data(), quadrature_.data(), frames);
    const float* inPhase = hilbert_.delayedInput();
    const double stepCos = std::cos(shiftStep_);
    const double stepSin = std::sin(shiftStep_);
    for (int i = 0; i < frames; ++i) {
        const auto c = static_cast<float>(cosine_);
        const auto s = static_cast<float>(sine_);
        for (int ch = 0; ch < channels_; ++ch) {
            const size_t at = static_cast<size_t>(i) * channels_ + ch;
            shifted_[at] = inPhase[at] * c - quadrature_[at] * s;
        }
        const double next = cosine_ * stepCos - sine_ * stepSin;
        sine_ = sine_ * stepCos + cosine_ * stepSin;
        cosine_ = next;
    }
    const double length = std::hypot(cosine_, sine_);
    cosine_ /= length;
    sine_ /= length;
    const int dropped = std::min(highToDrop_, frames);
    highToDrop_ -= dropped;
    high_.push(shifted_.data() + static_cast<size_t>(dropped) * channels_, frames - dropped);
}

void BandSplitShifter::collectLowBand() {
    for (;;) {
        const int halfFrames = lowShifter_.receiveSamples(
            half_.data(), std::min(lowShifter_.numSamples(), SplitBlockFrames / 2));
        if (halfFrames == 0) return;
        if (!rise_) {
            resampler_.push(half_.data(), halfFrames);
            while (const int made = resampler_.pull(resampled_.data(), SplitBlockFrames)) {
                const int dropped = std::min(lowToDrop_, made);
                lowToDrop_ -= dropped;
                low_.push(resampled_.data() + static_cast<size_t>(dropped) * channels_,
                          made - dropped);
            }
            continue;
        }
        upEven_.run(half_.data(), even_.data(), halfFrames);
        upOdd_.run(half_.data(), odd_.data(), halfFrames);
        for (int i = 0; i < halfFrames; ++i) {
            for (const std::vector<float>* phase : {&even_, &odd_}) {
                if (lowToDrop_ > 0) {
                    --lowToDrop_;
                    continue;
                }
                low_.push(phase->data() + static_cast<size_t>(i) * channels_, 1);
            }
        }
    }
}

// Silence behind the last frames brings them through the filters; the phase vocoder brings out
// what it still holds.
void BandSplitShifter::flush() {
    const int tail = crossover_.delay() + (InterpolationTaps - 1) / 2 + 4 * resampler_.reach() + 2;
    std::vector<float> silence(static_cast<size_t>(tail) * static_cast<size_t>(channels_));
    putSamples(silence.data(), tail);
    lowShifter_.flush();
    ended_ = true;
}

int BandSplitShifter::numSamples() {
    collectLowBand();
    return ended_ ? low_.frames() : std::min(low_.frames(), high_.frames());
}

int BandSplitShifter::receiveSamples(float* interleaved, int frames) {
    const int n = std::min(frames, numSamples());
    const size_t samples = static_cast<size_t>(n) * static_cast<size_t>(channels_);
    const size_t highSamples =
        static_cast<size_t>(std::min(n, high_.frames())) * static_cast<size_t>(channels_);
    const float* low = low_.samples.data() + low_.front;
    const float* high = high_.samples.data() + high_.front;
    for (size_t i = 0; i < samples; ++i)
        interleaved[i] = low[i] + (i < highSamples ? high[i] : 0.0f);
    low_.pop(n);
    high_.pop(n);
    return n;
}

} // namespace canterel::platform::audio
