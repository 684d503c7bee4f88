#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace canterel::platform::midi::test {

// Peak of the left channel of interleaved stereo frames [from, to), in dBFS.
inline double PeakDb(const std::vector<float>& stereo, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = 2 * from; i < 2 * to && i < stereo.size(); ++i)
        peak = std::max(peak, std::abs(stereo[i]));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

// The fundamental frequency of the left channel of frames [from, from + count), by the first
// strong peak of its normalised autocorrelation between 50 and 2000 Hz.
inline double PitchHz(const std::vector<float>& stereo, size_t from, size_t count, int rate) {
    std::vector<double> x(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = stereo[2 * (from + i)];
    const int minLag = rate / 2000, maxLag = rate / 50;
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t i = 0; i + lag < count; ++i) {
            sum += x[i] * x[i + lag];
            e1 += x[i] * x[i];
            e2 += x[i + lag] * x[i + lag];
        }
        r[lag] = (e1 > 0 && e2 > 0) ? sum / std::sqrt(e1 * e2) : 0;
    }
    const double best = *std::max_element(r.begin() + minLag, r.end());
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic interpolation around the peak.
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double den = a - 2 * b + c;
            const double shift = den != 0 ? 0.5 * (a - c) / den : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

// Semitones from `reference` to `hz`.
inline double Semitones(double hz, double reference) {
    return 12 * std::log2(hz / reference);
}

} // namespace canterel::platform::midi::test
