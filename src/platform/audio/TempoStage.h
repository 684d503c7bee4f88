#pragma once

#include "platform/audio/Stretcher.h"

#include <QtGlobal>
#include <vector>

namespace canterel::platform::audio {

class Stream;

// Tempo and pitch change over a decoding stream. Its position is counted in frames of the
// source: every output frame stands for (input/output ratio) source frames at the settings it
// was made with, so frames still buffered inside the stretcher are not yet counted as heard.
//
// At 100 % and no pitch change the source passes straight through, sample for sample, and the
// stretcher's engines are not made: they are made when the settings first leave those, so opening
// a song made for no change costs nothing of them. Moving into or out of the stretcher crossfades
// the two paths over a few milliseconds, so the change makes no click and leaves no gap. Where the
// stretcher's library cannot be loaded the source stays at its own tempo and key.
class TempoStage {
public:
    explicit TempoStage(Stream& source);

    Stream& source() const { return source_; }
    double position() const { return position_; }
    bool seek(qint64 frame);
    int read(float* interleaved, int frames);
    // False, and nothing changes, when the setting needs the stretcher and its library cannot
    // be loaded.
    bool setTempo(double percent);
    bool setPitch(double semitones);
    // Source frames one output frame stands for at the present settings.
    double sourcePerOutput() const { return bypass_ ? 1.0 : stretcher_.sourcePerOutput(); }
    double tempo() const { return tempo_; }
    double pitch() const { return pitch_; }

private:
    bool neutral() const { return tempo_ == 100 && pitch_ == 0; }
    bool feed();
    int readStretched(float* interleaved, int frames);
    int readDirect(float* interleaved, int frames);
    void enterStretcher();
    void leaveStretcher();
    void crossfade(float* interleaved, int frames);

    Stream& source_;
    Stretcher stretcher_;
    std::vector<float> feedBuffer_;
    double position_ = 0;
    double tempo_ = 100;
    double pitch_ = 0;
    bool sourceEnded_ = false;
    bool bypass_ = true;
    // The path being left, continued for the crossfade, and how much of it has been mixed.
    std::vector<float> fade_;
    int fadeFrames_ = 0;
    int fadeDone_ = 0;
};

} // namespace canterel::platform::audio
