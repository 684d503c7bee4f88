#pragma once

#include <functional>
#include <vector>

namespace canterel::test {

// How faithfully a key change keeps a song: a synthesized melody over chords is shifted and
// compared with the same melody synthesized at the new pitch, and a click track is shifted to see
// that no transient is lost. Signals are mono at `rate`.

// A melody of `notes` notes of 0.4 s (five harmonics each) over three-note chords that change
// every four notes, every frequency multiplied by 2^(semitones/12); a short tail of silence.
std::vector<float> MelodyOverChords(int rate, int notes, double semitones);

// 24 clicks of two full-scale samples, 0.5 s apart, the first at 0.25 s; 0.5 s of silence after.
inline constexpr int ClickCount = 24;
std::vector<float> ClickTrack(int rate);

// The delay of `shifted` behind `reference` in frames (from -2048 to `maxDelay`), by
// cross-correlation.
int DelayOf(const std::vector<float>& shifted, const std::vector<float>& reference, int maxDelay);

// Mean log-spectral distance in dB between the two, `shifted` first moved back by its delay:
// STFT of 2048 frames with a hop of 512 and a Hann window, bins from 50 Hz to 8 kHz, the frames
// whose reference energy is within 40 dB of the loudest. Each power spectrum is floored 70 dB
// below the loudest bin of the reference, so that the bins between harmonics, which a pure
// synthesis leaves nearly empty, count as quiet rather than as an unbounded difference.
double LogSpectralDistance(const std::vector<float>& shifted, const std::vector<float>& reference,
                           int rate);

// How many of the click track's clicks come through `shifted`: a click counts when the energy
// within 10 ms of its place (after the processor's delay) is at least a quarter of the click's.
int ClicksKept(const std::vector<float>& shifted, int rate);

// Runs a shifter over a mono signal: the function gets the signal as stereo (both channels the
// same) and returns stereo; the left channel comes back.
using StereoShifter = std::function<std::vector<float>(const std::vector<float>& stereo)>;
std::vector<float> ShiftMono(const std::vector<float>& mono, const StereoShifter& shift);

struct ShiftFidelity {
    double semitones = 0;
    double distanceDb = 0;
    int clicksKept = 0;
};
// The melody (`notes` notes) and the click track through the shifter that `make` gives for each
// shift.
ShiftFidelity MeasureShift(int rate, int notes, double semitones,
                           const std::function<StereoShifter(double semitones)>& make);

} // namespace canterel::test
