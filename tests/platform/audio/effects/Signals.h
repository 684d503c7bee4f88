#pragma once

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace canterel::test {

constexpr int Rate = 44100;

// Interleaved stereo sine of `seconds`, the same on both channels.
inline std::vector<float> Tone(double hz, double seconds, float amplitude = 0.25f) {
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / Rate));
        out[2 * i] = out[2 * i + 1] = v;
    }
    return out;
}

// Interleaved stereo white noise, different on each channel.
inline std::vector<float> Noise(double seconds, float amplitude = 0.25f) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-amplitude, amplitude);
    std::vector<float> out(static_cast<size_t>(seconds * Rate) * 2);
    for (float& v : out)
        v = value(random);
    return out;
}

// Root mean square of interleaved samples from frame `from` on.
inline double Rms(const std::vector<float>& samples, int from = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(from) * 2; i < samples.size(); ++i, ++n)
        sum += double(samples[i]) * samples[i];
    return n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n));
}

inline double Db(double ratio) {
    return 20 * std::log10(ratio);
}

} // namespace canterel::test
