#include "platform/audio/Stretcher.h"

#include <future>
#include <vector>

namespace canterel::platform::audio {

namespace {

// The first shifter a process makes costs tens of milliseconds more than the next ones (the
// library's tables, its code read in): a key change would pay for it on the window's thread.
// A shifter made and run once in the background, when the first song's stream is made, pays
// for it there.
void WarmUp(int rate, int channels) {
    static const std::future<void> done = std::async(std::launch::async, [rate, channels] {
        BandSplitShifter shifter(rate, channels);
        shifter.setPitchSemiTones(1);
        shifter.clear();
        const std::vector<float> silence(4096 * static_cast<size_t>(channels));
        shifter.putSamples(silence.data(), 4096);
        shifter.numSamples();
    });
}

} // namespace

Stretcher::Stretcher(int rate, int channels) : rate_(rate), channels_(channels) {
    WarmUp(rate, channels);
}

PhaseVocoder& Stretcher::wholeBand() {
    if (!wholeBand_) {
        wholeBand_ = std::make_unique<PhaseVocoder>(rate_, channels_);
        wholeBand_->setTempo(tempo_);
        wholeBand_->setPitchSemiTones(semitones_);
    }
    return *wholeBand_;
}

BandSplitShifter& Stretcher::split() {
    if (!bandSplit_) {
        bandSplit_ = std::make_unique<BandSplitShifter>(rate_, channels_);
        bandSplit_->setPitchSemiTones(semitones_);
        bandSplit_->clear();
    }
    return *bandSplit_;
}

bool Stretcher::splitting() const {
    return BandSplitShifter::Covers(rate_, tempo_, semitones_);
}

void Stretcher::setTempo(double ratio) {
    tempo_ = ratio;
    if (wholeBand_) wholeBand_->setTempo(ratio);
}

void Stretcher::setPitchSemiTones(double semitones) {
    semitones_ = semitones;
    if (wholeBand_) wholeBand_->setPitchSemiTones(semitones);
    if (bandSplit_) bandSplit_->setPitchSemiTones(semitones);
}

void Stretcher::clear() {
    split_ = splitting();
    if (split_)
        split().clear();
    else if (wholeBand_)
        wholeBand_->clear();
}

void Stretcher::putSamples(const float* interleaved, int frames) {
    if (split_ != splitting()) clear(); // settings changed without a clear
    if (split_)
        split().putSamples(interleaved, frames);
    else
        wholeBand().putSamples(interleaved, frames);
}

void Stretcher::flush() {
    if (split_)
        split().flush();
    else
        wholeBand().flush();
}

int Stretcher::numSamples() {
    if (split_) return bandSplit_ ? bandSplit_->numSamples() : 0;
    return wholeBand_ ? wholeBand_->numSamples() : 0;
}

int Stretcher::receiveSamples(float* interleaved, int frames) {
    if (split_) return bandSplit_ ? bandSplit_->receiveSamples(interleaved, frames) : 0;
    return wholeBand_ ? wholeBand_->receiveSamples(interleaved, frames) : 0;
}

} // namespace canterel::platform::audio
