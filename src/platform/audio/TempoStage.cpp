#include "platform/audio/TempoStage.h"

#include "platform/audio/Stream.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

namespace {
constexpr int FeedFrames = 1024;
// About 12 ms: long enough that two unaligned copies of a tone blend without a click.
constexpr int FadeFrames = 512;
} // namespace

TempoStage::TempoStage(Stream& source)
    : source_(source), stretcher_(source.rate(), source.channels()),
      feedBuffer_(static_cast<size_t>(FeedFrames * source.channels())),
      position_(static_cast<double>(source.positionFrames())),
      fade_(static_cast<size_t>(FadeFrames * source.channels())) {
    Stretcher::WarmUpLater(source.rate(), source.channels());
}

bool TempoStage::seek(qint64 frame) {
    if (!source_.seek(frame)) return false;
    bypass_ = neutral();
    if (!bypass_) stretcher_.clear();
    position_ = static_cast<double>(frame);
    sourceEnded_ = false;
    fadeFrames_ = fadeDone_ = 0;
    return true;
}

bool TempoStage::setTempo(double percent) {
    if (percent != 100 && !Stretcher::Available()) return false;
    tempo_ = percent;
    stretcher_.setTempo(percent / 100.0);
    return true;
}

bool TempoStage::setPitch(double semitones) {
    if (semitones != 0 && !Stretcher::Available()) return false;
    pitch_ = semitones;
    stretcher_.setPitchSemiTones(semitones);
    return true;
}

// Hands the stretcher the next block of the source; at the source's end it flushes what the
// stretcher still holds.
bool TempoStage::feed() {
    if (sourceEnded_) return false;
    const int got = source_.read(feedBuffer_.data(), FeedFrames);
    if (got > 0) stretcher_.putSamples(feedBuffer_.data(), got);
    if (got < FeedFrames) {
        stretcher_.flush();
        sourceEnded_ = true;
    }
    return true;
}

int TempoStage::read(float* interleaved, int frames) {
    if (bypass_ && !neutral()) enterStretcher();
    if (!bypass_ && neutral()) leaveStretcher();
    const int got = bypass_ ? readDirect(interleaved, frames) : readStretched(interleaved, frames);
    if (fadeDone_ < fadeFrames_) crossfade(interleaved, got);
    return got;
}

int TempoStage::readDirect(float* interleaved, int frames) {
    const int got = source_.read(interleaved, frames);
    position_ += got;
    return got;
}

// The source from the present place goes to the stretcher; what it would have played straight
// is kept to fade out.
void TempoStage::enterStretcher() {
    const auto from = static_cast<qint64>(std::llround(position_));
    fadeFrames_ = std::max(0, source_.read(fade_.data(), FadeFrames));
    fadeDone_ = 0;
    if (!source_.seek(from)) fadeFrames_ = 0;
    stretcher_.clear();
    sourceEnded_ = false;
    position_ = static_cast<double>(from);
    bypass_ = false;
}

// The stretcher's next output is kept to fade out; the source goes on straight from the place
// being played.
void TempoStage::leaveStretcher() {
    while (stretcher_.numSamples() < FadeFrames && feed()) {
    }
    fadeFrames_ = stretcher_.receiveSamples(fade_.data(), FadeFrames);
    fadeDone_ = 0;
    const auto from = static_cast<qint64>(std::llround(position_));
    if (!source_.seek(from)) fadeFrames_ = 0;
    stretcher_.clear();
    sourceEnded_ = false;
    position_ = static_cast<double>(from);
    bypass_ = true;
}

void TempoStage::crossfade(float* interleaved, int frames) {
    const int channels = source_.channels();
    for (int i = 0; i < frames && fadeDone_ < fadeFrames_; ++i, ++fadeDone_) {
        const auto weight = static_cast<float>(fadeDone_ + 1) / static_cast<float>(fadeFrames_ + 1);
        float* frame = interleaved + static_cast<qint64>(i) * channels;
        const float* old = fade_.data() + static_cast<qint64>(fadeDone_) * channels;
        for (int c = 0; c < channels; ++c)
            frame[c] = old[c] + (frame[c] - old[c]) * weight;
    }
}

int TempoStage::readStretched(float* interleaved, int frames) {
    const double sourcePerOutput = stretcher_.sourcePerOutput();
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
        got += stretcher_.receiveSamples(interleaved + static_cast<qint64>(got) * channels,
                                         wanted - got);
    }
    position_ =
        std::min(static_cast<double>(source_.lengthFrames()), position_ + got * sourcePerOutput);
    return got;
}

} // namespace canterel::platform::audio
