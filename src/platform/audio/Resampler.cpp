#include "platform/audio/Resampler.h"

#include "platform/audio/FirFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canterel::platform::audio {

namespace {

// Zero crossings of the sinc on each side, and the window: about 60 dB down beyond a transition
// 9 % of the cutoff wide on each side.
constexpr int ZeroCrossings = 20;
constexpr double Beta = 5.65;
constexpr int Phases = 64;

// The windowed sinc at `u` samples of the lower rate from its centre, from a table made once
// (a key change designs the resampler anew, on the window's thread).
double Kernel(double u) {
    constexpr int Steps = 512;
    static const std::vector<double> table = [] {
        std::vector<double> t(ZeroCrossings * Steps + 2);
        for (size_t i = 0; i < t.size(); ++i) {
            const double at = static_cast<double>(i) / Steps;
            const double window = KaiserWindow(std::min(1.0, at / ZeroCrossings), Beta);
            t[i] = i == 0 ? 1 : at >= ZeroCrossings ? 0 : window * std::sin(M_PI * at) / (M_PI * at);
        }
        return t;
    }();
    const double at = std::abs(u) * Steps;
    const auto i = static_cast<size_t>(at);
    if (i + 1 >= table.size()) return 0;
    return table[i] + (table[i + 1] - table[i]) * (at - static_cast<double>(i));
}

} // namespace

Resampler::Resampler(int channels) : channels_(channels), input_(static_cast<size_t>(channels)) {
    design();
    clear();
}

void Resampler::setRatio(double ratio) {
    step_ = 1 / ratio;
    design();
    clear();
}

// Going down, the window widens with the step so that it cuts at the output's Nyquist frequency.
void Resampler::design() {
    const double scale = std::min(1.0, 1 / step_);
    reach_ = static_cast<int>(std::ceil(ZeroCrossings / scale));
    taps_ = 2 * reach_;
    table_.assign(static_cast<size_t>(Phases + 1) * static_cast<size_t>(taps_), 0.0f);
    for (int phase = 0; phase <= Phases; ++phase) {
        // Tap j weighs input frame (first + j) for a point `phase / Phases` past frame
        // first + reach - 1.
        const double at = reach_ - 1 + static_cast<double>(phase) / Phases;
        for (int j = 0; j < taps_; ++j)
            table_[static_cast<size_t>(phase) * taps_ + j] =
                static_cast<float>(scale * Kernel(scale * (at - j)));
    }
    kernel_.resize(static_cast<size_t>(taps_));
}

// The first output frame stands for input frame 0: the window's reach behind it is silence.
void Resampler::clear() {
    for (auto& channel : input_)
        channel.assign(static_cast<size_t>(reach_ - 1), 0.0f);
    position_ = reach_ - 1;
}

void Resampler::push(const float* interleaved, int frames) {
    for (int c = 0; c < channels_; ++c) {
        auto& channel = input_[static_cast<size_t>(c)];
        const size_t at = channel.size();
        channel.resize(at + static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            channel[at + static_cast<size_t>(i)] =
                interleaved[static_cast<size_t>(i) * channels_ + c];
    }
}

int Resampler::pull(float* interleaved, int frames) {
    const auto available = static_cast<double>(input_[0].size());
    int made = 0;
    for (; made < frames; ++made) {
        const double base = std::floor(position_);
        if (base + reach_ + 1 > available) break;
        const double fraction = (position_ - base) * Phases;
        const auto phase = static_cast<size_t>(fraction);
        const auto weight = static_cast<float>(fraction - static_cast<double>(phase));
        const float* a = table_.data() + phase * taps_;
        const float* b = a + taps_;
        for (int j = 0; j < taps_; ++j)
            kernel_[j] = a[j] + (b[j] - a[j]) * weight;
        const auto first = static_cast<size_t>(base) - static_cast<size_t>(reach_ - 1);
        for (int c = 0; c < channels_; ++c) {
            const float* x = input_[static_cast<size_t>(c)].data() + first;
            float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            int j = 0;
            for (; j + 4 <= taps_; j += 4) {
                s0 += kernel_[j] * x[j];
                s1 += kernel_[j + 1] * x[j + 1];
                s2 += kernel_[j + 2] * x[j + 2];
                s3 += kernel_[j + 3] * x[j + 3];
            }
            for (; j < taps_; ++j)
                s0 += kernel_[j] * x[j];
            interleaved[static_cast<size_t>(made) * channels_ + c] = (s0 + s1) + (s2 + s3);
        }
        position_ += step_;
    }
    // Frames no later output reaches are dropped.
    const auto done = static_cast<size_t>(std::max(0.0, std::floor(position_) - (reach_ - 1)));
    if (done > 4096) {
        for (auto& channel : input_)
            channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(done));
        position_ -= static_cast<double>(done);
    }
    return made;
}

} // namespace canterel::platform::audio
