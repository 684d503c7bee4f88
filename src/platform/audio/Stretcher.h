#pragma once

#include "platform/audio/AnyRateVocoder.h"
#include "platform/audio/BandSplitShifter.h"

#include <QString>
#include <memory>

namespace canterel::platform::audio {

// Tempo and key change of interleaved float sound as it plays, by the cheapest of two ways that
// keep the song clean: a key change at the song's own tempo splits the band
// (BandSplitShifter); a tempo change, or a key change beyond an octave, runs the phase vocoder
// over the whole band. Each is made when first needed, and the settings choose between them at
// the next clear.
//
// Output frame n stands for input frame n / sourcePerOutput().
class Stretcher {
public:
    // Only where Available(): both ways stand on the phase vocoder's library.
    Stretcher(int rate, int channels);

    // Whether a stretcher can be made, loading its library at the first call; `why` (when given)
    // says why not.
    static bool Available(QString* why = nullptr);
    // Makes the first stretcher's cost (see Stretcher.cpp) paid in the background, a while after
    // the first call, with the way a key change at `rate` takes; calls after the first do nothing.
    static void WarmUpLater(int rate, int channels);

    void setTempo(double ratio); // 1 is the original speed
    void setPitchSemiTones(double semitones);
    // Input frames one output frame stands for.
    double sourcePerOutput() const { return tempo_; }

    void putSamples(const float* interleaved, int frames);
    // The input has ended: what is still inside comes out, followed by some silence.
    void flush();
    int numSamples();
    int receiveSamples(float* interleaved, int frames);
    // Drops everything inside, as at a seek; the settings stay.
    void clear();

private:
    bool splitting() const;
    AnyRateVocoder& wholeBand();
    BandSplitShifter& split();

    int rate_;
    int channels_;
    double tempo_ = 1;
    double semitones_ = 0;
    bool split_ = false; // the way in use since the last clear
    std::unique_ptr<AnyRateVocoder> wholeBand_;
    std::unique_ptr<BandSplitShifter> bandSplit_;
};

} // namespace canterel::platform::audio
