/*
 * Synthesizes test signals, runs them through a shifter and scores what comes back. The melody is
 * made twice, once at its own pitch to be shifted and once directly at the target pitch as the
 * reference; pitch alone differs, so the spectra can be compared frame by frame. Before that
 * comparison the shifter's delay is found from loudness envelopes and taken out. The click track
 * finds its own delay from click energy instead, then counts clicks at their expected places. Both
 * the delay search and the spectra run through the one transform here.
 */
#include "PitchFidelity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace canterel::test {

namespace {

using Complex = std::complex<double>;

constexpr double NoteSeconds = 0.4;
constexpr int Harmonics = 5;
constexpr int WindowFrames = 2048;
constexpr int HopFrames = 512;
// The longest delay a shifter may add: under half a note, so that a note is never taken for its
// neighbour.
constexpr int MaxDelay = 8192;

// In place, size a power of two; inverse without the 1/n. The products are written out: the
// library's complex product checks for infinities and is slow in a debug build.
void Fft(std::vector<Complex>& a, bool inverse) {
    // Bit-reversal order first, so that the butterflies can work in place. With n = 8, i = 1 gives
    // j = 4 and swaps; at i = 4, j is 1 and i < j fails, which keeps the pair from being swapped
    // back.
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // The turns of the last size asked for, kept: the frames of a spectrogram share them.
    static thread_local std::vector<double> cosines, sines;
    // The tables depend on size alone; direction enters through the sign below. Calls that
    // alternate between sizes rebuild them each time.
    if (cosines.size() != n / 2) {
        cosines.resize(n / 2);
        sines.resize(n / 2);
        for (size_t k = 0; k < n / 2; ++k) {
            const double angle = 2 * M_PI * static_cast<double>(k) / static_cast<double>(n);
            cosines[k] = std::cos(angle);
            sines[k] = std::sin(angle);
        }
    }
    const double sign = inverse ? 1 : -1;
    for (size_t len = 2; len <= n; len <<= 1) {
        // A pass of length len uses every stride-th turn of the full table: with n = 2048 and len
        // = 8, k = 1 reads entry 256, an eighth of a circle.
        const size_t stride = n / len;
        for (size_t i = 0; i < n; i += len) {
            for (size_t k = 0; k < len / 2; ++k) {
                const double wr = cosines[k * stride], wi = sign * sines[k * stride];
                const Complex b = a[i + k + len / 2];
                const Complex v(b.real() * wr - b.imag() * wi, b.real() * wi + b.imag() * wr);
                const Complex u = a[i + k];
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

double MidiHz(int note, double semitones) {
    return 440.0 * std::pow(2.0, (note - 69 + semitones) / 12.0);
}

// Adds one note of five harmonics (amplitude 1/h) with a short attack and release.
void AddNote(std::vector<float>& out, int rate, double start, double seconds, double hz,
             double level) {
    // Start and length are rounded to whole frames, and each note's phase starts at zero, so
    // timing is the same whatever the pitch.
    const auto first = static_cast<size_t>(std::lround(start * rate));
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    const double attack = 0.01 * rate;
    const double release = 0.03 * rate;
    for (size_t i = 0; i < frames && first + i < out.size(); ++i) {
        const auto t = static_cast<double>(i);
        // The smallest of the three ramps wins: at 44100 Hz the level rises over 441 frames and
        // falls over the last 1323. The decay on top leaves about 55% at the end of a 0.4 s note.
        const double envelope = std::min({1.0, t / attack, (static_cast<double>(frames) - t) / release}) *
                                std::exp(-1.5 * t / rate);
        double sample = 0;
        for (int h = 1; h <= Harmonics; ++h)
            sample += std::sin(2 * M_PI * hz * h * t / rate) / h;
        out[first + i] += static_cast<float>(level * envelope * sample);
    }
}

// Power spectra of the band for frames of two signals, both windowed: one transform per frame
// carries the first signal in its real part and the second in its imaginary part.
struct BandPowers {
    // Indexed by frame, then by bin counted from the low edge of the band, not from bin 0.
    std::vector<std::vector<double>> first, second;
};

// Only the length of `a` bounds the loop, so `b` must be at least as long. A signal shorter than
// one window gives no frames.
BandPowers BandPower(const std::vector<float>& a, const std::vector<float>& b, int rate) {
    // At 44100 Hz the band is bins 3 to 371. Bin 0 must stay out, since its mirror index would lie
    // one past the buffer.
    const auto low = static_cast<size_t>(std::ceil(50.0 * WindowFrames / rate));
    const auto high = static_cast<size_t>(std::floor(8000.0 * WindowFrames / rate));
    std::array<double, WindowFrames> window{};
    for (int i = 0; i < WindowFrames; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / WindowFrames);
    BandPowers result;
    std::vector<Complex> buffer(WindowFrames);
    for (size_t start = 0; start + WindowFrames <= a.size(); start += HopFrames) {
        for (size_t i = 0; i < WindowFrames; ++i)
            buffer[i] = Complex(a[start + i] * window[i], b[start + i] * window[i]);
        Fft(buffer, false);
        std::vector<double> first, second;
        for (size_t k = low; k <= high; ++k) {
            // For real signals A and B the bin holds A + iB and the conjugated mirror A - iB.
            // Their sum is 2A and their difference 2iB, hence the division of each power by 4.
            const Complex z = buffer[k];
            const Complex mirror = std::conj(buffer[WindowFrames - k]);
            first.push_back(std::norm(z + mirror) / 4);
            second.push_back(std::norm(z - mirror) / 4);
        }
        result.first.push_back(std::move(first));
        result.second.push_back(std::move(second));
    }
    return result;
}

} // namespace

std::vector<float> MelodyOverChords(int rate, int notes, double semitones) {
    static constexpr std::array<int, 16> Melody = {69, 71, 72, 74, 76, 74, 72, 71,
                                                   69, 67, 69, 72, 76, 79, 77, 74};
    static constexpr std::array<std::array<int, 3>, 4> Chords = {
        {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
    std::vector<float> out(static_cast<size_t>((notes * NoteSeconds + 0.5) * rate));
    for (int n = 0; n < notes; ++n)
        AddNote(out, rate, n * NoteSeconds, NoteSeconds, MidiHz(Melody[n % Melody.size()], semitones),
                0.15);
    for (int c = 0; c * 4 < notes; ++c) {
        // The last chord ends with the melody: 6 notes give a full chord of 1.6 s and one of 0.8
        // s.
        const double seconds = std::min(4, notes - c * 4) * NoteSeconds;
        for (const int note : Chords[c % Chords.size()])
            AddNote(out, rate, c * 4 * NoteSeconds, seconds, MidiHz(note, semitones), 0.06);
    }
    return out;
}

std::vector<float> ClickTrack(int rate) {
    std::vector<float> out(static_cast<size_t>((ClickCount * 0.5 + 0.5) * rate));
    for (int k = 0; k < ClickCount; ++k) {
        const auto at = static_cast<size_t>(std::lround((0.25 + 0.5 * k) * rate));
        out[at] = out[at + 1] = 1.0f;
    }
    return out;
}

int DelayOf(const std::vector<float>& shifted, const std::vector<float>& reference, int maxDelay) {
    // Loudness in short blocks, in dB: the dips between notes and their onsets line up
    // whatever the shifter did to the phases of the harmonics, where the waveforms themselves
    // may hardly correlate.
    constexpr int BlockFrames = 16;
    // Levels are floored 60 dB below the loudest block, so silence stays finite. The mean is then
    // removed, or the constant level would outweigh the dips in the correlation.
    auto envelope = [](const std::vector<float>& signal, size_t blocks) {
        std::vector<double> energy(blocks);
        for (size_t i = 0; i < signal.size() && i / BlockFrames < blocks; ++i)
            energy[i / BlockFrames] += static_cast<double>(signal[i]) * signal[i];
        const double loudest = *std::max_element(energy.begin(), energy.end());
        double mean = 0;
        for (double& e : energy) mean += e = 10 * std::log10(std::max(e, loudest * 1e-6));
        mean /= static_cast<double>(blocks);
        for (double& e : energy) e -= mean;
        return energy;
    };
    size_t n = 1;
    while (n * BlockFrames < shifted.size() + reference.size()) n <<= 1;
    // Each envelope fills half of n and the rest stays zero, so lags of either sign don't wrap
    // onto each other.
    const std::vector<double> a = envelope(shifted, n / 2);
    const std::vector<double> b = envelope(reference, n / 2);
    std::vector<Complex> x(n), y(n);
    std::copy(a.begin(), a.end(), x.begin());
    std::copy(b.begin(), b.end(), y.begin());
    Fft(x, false);
    Fft(y, false);
    for (size_t i = 0; i < n; ++i) x[i] *= std::conj(y[i]);
    Fft(x, true);
    int best = 0;
    double bestValue = -1e300;
    for (int lag = -2048 / BlockFrames; lag <= maxDelay / BlockFrames; ++lag) {
        // Negative lags sit at the top of the array: with n = 4096, lag -128 reads index 3968. The
        // unscaled inverse doesn't move the peak.
        const double value = x[(static_cast<size_t>(lag + static_cast<int>(n))) % n].real();
        if (value > bestValue) bestValue = value, best = lag;
    }
    return best * BlockFrames;
}

double LogSpectralDistance(const std::vector<float>& shifted, const std::vector<float>& reference,
                           int rate) {
    const int delay = DelayOf(shifted, reference, MaxDelay);
    std::vector<float> aligned(reference.size());
    for (size_t i = 0; i < aligned.size(); ++i) {
        // With a delay of 512, aligned[0] takes shifted[512]; places with no shifted frame stay
        // silent.
        const auto from = static_cast<long>(i) + delay;
        if (from >= 0 && static_cast<size_t>(from) < shifted.size()) aligned[i] = shifted[from];
    }
    const BandPowers powers = BandPower(reference, aligned, rate);
    const auto& ref = powers.first;
    const auto& out = powers.second;
    double loudestBin = 0;
    double loudestFrame = 0;
    std::vector<double> energy;
    for (const auto& frame : ref) {
        double sum = 0;
        for (const double p : frame) sum += p, loudestBin = std::max(loudestBin, p);
        energy.push_back(sum);
        loudestFrame = std::max(loudestFrame, sum);
    }
    // One floor serves both signals, so bins below it in both differ by 0, and a loudest bin lost
    // entirely counts as 70 dB.
    const double floor = loudestBin * 1e-7;
    double total = 0;
    int counted = 0;
    for (size_t f = 0; f < ref.size(); ++f) {
        if (energy[f] < loudestFrame * 1e-4) continue;
        double squares = 0;
        for (size_t k = 0; k < ref[f].size(); ++k) {
            const double d = 10 * std::log10(std::max(ref[f][k], floor)) -
                             10 * std::log10(std::max(out[f][k], floor));
            squares += d * d;
        }
        // Root mean square over the bins, then a plain mean over frames. Level isn't normalized:
        // output at half amplitude adds about 6 dB in bins above the floor.
        total += std::sqrt(squares / static_cast<double>(ref[f].size()));
        ++counted;
    }
    return counted ? total / counted : 0;
}

int ClicksKept(const std::vector<float>& shifted, int rate) {
    // Running sums, energy[i] covering the frames before i, make each window one subtraction
    // despite the thousands of lags tried.
    std::vector<double> energy(shifted.size() + 1);
    for (size_t i = 0; i < shifted.size(); ++i)
        energy[i + 1] = energy[i] + static_cast<double>(shifted[i]) * shifted[i];
    auto around = [&](long at, long reach) {
        const long from = std::clamp<long>(at - reach, 0, static_cast<long>(shifted.size()));
        const long to = std::clamp<long>(at + reach, 0, static_cast<long>(shifted.size()));
        return energy[static_cast<size_t>(to)] - energy[static_cast<size_t>(from)];
    };
    auto place = [&](int k) { return std::lround((0.25 + 0.5 * k) * rate); };
    const long tight = rate / 500;
    long delay = 0;
    double best = -1;
    for (long lag = -2048; lag <= MaxDelay; ++lag) {
        double sum = 0;
        for (int k = 0; k < ClickCount; ++k) sum += around(place(k) + lag, tight);
        // Ties keep the earliest lag, so at 44100 Hz an unchanged click track gives -86, not 0.
        // The wider reach used for counting absorbs this.
        if (sum > best) best = sum, delay = lag;
    }
    // A click's energy is 2, so 0.5 is enough to count. One delay serves all clicks, so a click
    // displaced beyond the reach is lost.
    const long reach = rate / 100;
    int kept = 0;
    for (int k = 0; k < ClickCount; ++k)
        if (around(place(k) + delay, reach) >= 0.25 * 2) ++kept;
    return kept;
}

std::vector<float> ShiftMono(const std::vector<float>& mono, const StereoShifter& shift) {
    std::vector<float> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    const std::vector<float> out = shift(stereo);
    // Sized from the output, which may differ in length from the input.
    std::vector<float> left(out.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
    return left;
}

ShiftFidelity MeasureShift(int rate, int notes, double semitones,
                           const std::function<StereoShifter(double semitones)>& make) {
    const StereoShifter shifter = make(semitones);
    ShiftFidelity result;
    result.semitones = semitones;
    result.distanceDb = LogSpectralDistance(ShiftMono(MelodyOverChords(rate, notes, 0), shifter),
                                            MelodyOverChords(rate, notes, semitones), rate);
    // A second shifter is made for the clicks, so the one that ran the melody isn't reused.
    result.clicksKept = ClicksKept(ShiftMono(ClickTrack(rate), make(semitones)), rate);
    return result;
}

} // namespace canterel::test
