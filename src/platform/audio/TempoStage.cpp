#include "platform/audio/TempoStage.h"

#include "platform/audio/Stream.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {
constexpr int FeedFrames = 1024;
}

TempoStage::TempoStage(Stream& source)
    : source_(source), feedBuffer_(static_cast<size_t>(FeedFrames * source.channels())),
      position_(static_cast<double>(source.positionFrames())) {
    stretcher_.setSampleRate(static_cast<uint>(source.rate()));
    stretcher_.setChannels(static_cast<uint>(source.channels()));
}

bool TempoStage::seek(qint64 frame) {
    if (!source_.seek(frame)) return false;
    stretcher_.clear();
    position_ = static_cast<double>(frame);
    sourceEnded_ = false;
    return true;
}

void TempoStage::setTempo(double percent) {
    tempo_ = percent;
    stretcher_.setTempo(percent / 100.0);
}

void TempoStage::setPitch(double semitones) {
    pitch_ = semitones;
    stretcher_.setPitchSemiTones(semitones);
}

// Hands the stretcher the next block of the source; at the source's end it flushes what the
// stretcher still holds.
bool TempoStage::feed() {
    if (sourceEnded_) return false;
    const int got = source_.read(feedBuffer_.data(), FeedFrames);
    if (got > 0) stretcher_.putSamples(feedBuffer_.data(), static_cast<uint>(got));
    if (got < FeedFrames) {
        stretcher_.flush();
        sourceEnded_ = true;
    }
    return true;
}

int TempoStage::read(float* interleaved, int frames) {
    const double sourcePerOutput = 1.0 / stretcher_.getInputOutputSampleRatio();
    // Flushing pads the stretcher with silence: the source's end bounds the output.
    const double sourceLeft = static_cast<double>(source_.lengthFrames()) - position_;
    const auto outputLeft = static_cast<qint64>(std::ceil(sourceLeft / sourcePerOutput));
    const int wanted = static_cast<int>(std::clamp<qint64>(outputLeft, 0, frames));
    const int channels = source_.channels();
    int got = 0;
    while (got < wanted) {
        if (stretcher_.numSamples() == 0) {
            if (!feed()) break;
            continue;
        }
        got += static_cast<int>(stretcher_.receiveSamples(
            interleaved + static_cast<qint64>(got) * channels, static_cast<uint>(wanted - got)));
    }
    position_ =
        std::min(static_cast<double>(source_.lengthFrames()), position_ + got * sourcePerOutput);
    return got;
}

} // namespace canterel::platform::audio
