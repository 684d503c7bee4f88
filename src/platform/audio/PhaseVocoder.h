#pragma once

#include <memory>
#include <vector>

struct RubberBandState_;

namespace canterel::platform::audio {

struct RubberBand;

// Tempo and key change of interleaved float sound as it plays, over the whole band. A phase
// vocoder that finds the song's attacks and keeps them whole: a drum hit is neither skipped nor
// doubled at any shift, and a shifted melody keeps its harmonics (a time-domain stretcher drops
// whole segments when it shortens the sound to lower the key).
//
// The output is aligned with the input: the stretcher's own delay is fed and dropped at the
// start and after every clear, so output frame n stands for input frame n / sourcePerOutput().
// Made only where its library is loaded (OpenRubberBand).
class PhaseVocoder {
public:
    PhaseVocoder(int rate, int channels);
    ~PhaseVocoder();
    PhaseVocoder(const PhaseVocoder&) = delete;
    PhaseVocoder& operator=(const PhaseVocoder&) = delete;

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
    struct Delete {
        const RubberBand* library;
        void operator()(RubberBandState_* engine) const;
    };

    RubberBandState_* engine();
    void process(int frames, bool last);
    void putSilence(int frames);
    void prime();

    const RubberBand& library_;
    std::unique_ptr<RubberBandState_, Delete> engine_;
    int rate_;
    int channels_;
    double tempo_ = 1;
    double pitchScale_ = 1;
    // One block per channel, and the pointers the engine takes.
    std::vector<std::vector<float>> planar_;
    std::vector<float*> pointers_;
    // Output frames of the engine's own delay still to drop.
    int toDrop_ = 0;
};

} // namespace canterel::platform::audio
