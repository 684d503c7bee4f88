#pragma once

#include <QtGlobal>
#include <soundtouch/SoundTouch.h>
#include <vector>

namespace canterel::platform::audio {

class Stream;

// Tempo and pitch change over a decoding stream. Its position is counted in frames of the
// source: every output frame stands for (input/output ratio) source frames at the settings it
// was made with, so frames still buffered inside the stretcher are not yet counted as heard.
class TempoStage {
public:
    explicit TempoStage(Stream& source);

    Stream& source() const { return source_; }
    double position() const { return position_; }
    bool seek(qint64 frame);
    int read(float* interleaved, int frames);
    void setTempo(double percent);
    void setPitch(double semitones);
    // Source frames one output frame stands for at the present settings.
    double sourcePerOutput() { return 1.0 / stretcher_.getInputOutputSampleRatio(); }
    double tempo() const { return tempo_; }
    double pitch() const { return pitch_; }

private:
    bool feed();

    Stream& source_;
    soundtouch::SoundTouch stretcher_;
    std::vector<float> feedBuffer_;
    double position_ = 0;
    double tempo_ = 100;
    double pitch_ = 0;
    bool sourceEnded_ = false;
};

} // namespace canterel::platform::audio
