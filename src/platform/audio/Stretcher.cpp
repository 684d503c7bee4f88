#include "platform/audio/Stretcher.h"

#include "platform/audio/RubberBandLibrary.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace canterel::platform::audio {

namespace {

using namespace std::chrono_literals;

// Past the start: the program's windows shown and the first song playing.
constexpr auto WarmUpDelay = 2s;

// The first shifter a process makes costs tens of milliseconds more than the next ones (the
// library loaded, its tables, its code read in): a key change would pay for it on the window's
// thread. A shifter made and run once in the background pays for it there, after the start so
// that it takes nothing from it; a process that ends before then does not wait for it.
class WarmUp {
public:
    WarmUp(int rate, int channels) : thread_([this, rate, channels] { run(rate, channels); }) {}
    ~WarmUp() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        endingChanged_.notify_all();
        thread_.join();
    }
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

private:
    void run(int rate, int channels) {
        {
            std::unique_lock lock(mutex_);
            if (endingChanged_.wait_for(lock, WarmUpDelay, [this] { return ending_; })) return;
        }
        if (!Stretcher::Available()) return;
        if (BandSplitShifter::Covers(rate, 1, 1)) {
            BandSplitShifter shifter(rate, channels);
            shifter.setPitchSemiTones(1);
            shifter.clear();
            exercise(shifter, channels);
        } else {
            AnyRateVocoder shifter(rate, channels);
            shifter.setPitchSemiTones(1);
            exercise(shifter, channels);
        }
    }

    template <typename Shifter> static void exercise(Shifter& shifter, int channels) {
        const std::vector<float> silence(4096 * static_cast<size_t>(channels));
        shifter.putSamples(silence.data(), 4096);
        shifter.numSamples();
    }

    std::mutex mutex_;
    std::condition_variable endingChanged_;
    bool ending_ = false;
    std::thread thread_; // last: it runs once the rest is made
};

} // namespace

Stretcher::Stretcher(int rate, int channels) : rate_(rate), channels_(channels) {}

bool Stretcher::Available(QString* why) {
    return OpenRubberBand(why) != nullptr;
}

void Stretcher::WarmUpLater(int rate, int channels) {
    static WarmUp warmUp(rate, channels);
}

AnyRateVocoder& Stretcher::wholeBand() {
    if (!wholeBand_) {
        wholeBand_ = std::make_unique<AnyRateVocoder>(rate_, channels_);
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
