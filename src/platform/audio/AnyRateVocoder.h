#pragma once

#include "platform/audio/PhaseVocoder.h"
#include "platform/audio/Resampler.h"

#include <vector>

namespace canterel::platform::audio {

// The phase vocoder at any sample rate. Its engine takes only the rates from LowestRate to
// HighestRate (elsewhere it complains on stderr and sounds wrong, and its faster engine divides
// by zero under about 7 kHz): sound at another rate is resampled to the nearest rate it takes,
// changed there and resampled back. Tempo and key are ratios, so they hold at any rate.
//
// Output frame n stands for input frame n / sourcePerOutput(), as with the phase vocoder.
class AnyRateVocoder {
public:
    static constexpr int LowestRate = 8000;
    static constexpr int HighestRate = 192000;

    AnyRateVocoder(int rate, int channels);

    void setTempo(double ratio) { vocoder_.setTempo(ratio); }
    void setPitchSemiTones(double semitones) { vocoder_.setPitchSemiTones(semitones); }
    double sourcePerOutput() const { return vocoder_.sourcePerOutput(); }

    void putSamples(const float* interleaved, int frames);
    void flush();
    int numSamples();
    int receiveSamples(float* interleaved, int frames);
    void clear();

private:
    bool bridged() const { return engineRate_ != rate_; }
    // Feeds the vocoder what the resampler to its rate has made.
    void feedVocoder();
    // Moves what the vocoder has made, brought back to the song's rate, to `out_`.
    void collect();
    int queued() const;

    int rate_;
    int engineRate_;
    int channels_;
    PhaseVocoder vocoder_;
    Resampler toEngine_;
    Resampler fromEngine_;
    std::vector<float> block_;
    // Output at the song's rate, taken from the front.
    std::vector<float> out_;
    size_t front_ = 0;
};

} // namespace canterel::platform::audio
