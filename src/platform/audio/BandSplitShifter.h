#pragma once

#include "platform/audio/FirFilter.h"
#include "platform/audio/AnyRateVocoder.h"
#include "platform/audio/Resampler.h"

#include <vector>

namespace canterel::platform::audio {

// The key change at the song's own tempo, for under half the work of the phase vocoder over the
// whole band. The sound is split where the voices' harmonics end (about 10 kHz, lower for a
// rise): the band below, where the ear follows pitch, is shifted at half the sample rate by the
// phase vocoder changing its length and a resampler bringing it back (before the vocoder for a
// rise, after it for a fall, so that the vocoder makes the fewer frames). The band above
// (cymbals, breath, the top of the harmonics) is moved by a frequency shift that meets the low
// band's scaling at the split, which keeps its attacks exactly in place and costs a few filters.
//
// Output frame n stands for input frame n, as with the phase vocoder.
class BandSplitShifter {
public:
    BandSplitShifter(int rate, int channels);

    // Whether it does this change: the song's own tempo, within an octave, at a rate whose half
    // still holds the band below the split.
    static bool Covers(int rate, double tempo, double semitones);

    void setPitchSemiTones(double semitones);
    void putSamples(const float* interleaved, int frames);
    void flush();
    int numSamples();
    int receiveSamples(float* interleaved, int frames);
    void clear();

private:
    // Frames kept in order, taken from the front.
    struct FrameQueue {
        std::vector<float> samples;
        size_t front = 0;
        int channels = 1;
        int frames() const;
        void push(const float* interleaved, int count);
        void pop(int count);
    };

    void process(const float* interleaved, int frames);
    void shiftLowBand(int frames);
    void shiftHighBand(int frames);
    // Moves what the phase vocoder has made, brought back to the full rate, to the low queue.
    void collectLowBand();

    int channels_;
    AnyRateVocoder lowShifter_;
    bool rise_ = true;
    // To half the rate and the new key before the vocoder (rise), or from them after it (fall).
    Resampler resampler_;
    FirFilter crossover_;
    FirFilter hilbert_;
    // For a rise, the interpolation back to the full rate: even and odd output frames.
    FirFilter upEven_;
    FirFilter upOdd_;
    double shiftStep_ = 0; // radians per frame
    double cosine_ = 1;
    double sine_ = 0;
    long long framesIn_ = 0;
    FrameQueue low_;
    FrameQueue high_;
    int lowToDrop_ = 0;
    int highToDrop_ = 0;
    bool ended_ = false;
    // Working blocks.
    std::vector<float> lowBand_, highBand_, quadrature_, half_, even_, odd_, shifted_, resampled_;
};

} // namespace canterel::platform::audio
