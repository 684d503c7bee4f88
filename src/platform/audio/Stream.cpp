/*
 * Produces a channel's frames and adds them to the device block. mixInto pulls through read, which
 * takes frames from the decoder or the tempo stage, hands them to the processing chain and, for a
 * decoding channel, publishes the clock. When the frequency differs from the device rate, the
 * frames read are then interpolated linearly. A tempo stream answers format and length queries
 * from its source, so the source must outlive it.
 */
#include "platform/audio/Stream.h"

#include <algorithm>
#include <cmath>

namespace canterel::platform::audio {

Stream::Stream(Handle handle, quint32 flags, std::unique_ptr<Decoder> decoder)
    : handle_(handle), flags_(flags), decoder_(std::move(decoder)) {
    frequency = rate();
    resetResampler();
    markStill();
}

Stream::Stream(Handle handle, quint32 flags, Stream& source)
    : handle_(handle), flags_(flags), tempo_(std::make_unique<TempoStage>(source)) {
    frequency = rate();
    resetResampler();
    markStill();
}

int Stream::rate() const {
    return tempo_ ? tempo_->source().rate() : decoder_->sampleRate();
}

int Stream::channels() const {
    return tempo_ ? tempo_->source().channels() : decoder_->channels();
}

qint64 Stream::lengthFrames() const {
    return tempo_ ? tempo_->source().lengthFrames() : decoder_->lengthFrames();
}

bool Stream::lengthMeasured() const {
    return tempo_ ? tempo_->source().lengthMeasured() : decoder_->lengthMeasured();
}

bool Stream::ready() const {
    return tempo_ ? tempo_->source().ready() : decoder_->ready();
}

int Stream::bytesPerFrame() const {
    if (tempo_) return tempo_->source().bytesPerFrame();
    return channels() * ((flags_ & SampleFloat) ? 4 : 2);
}

double Stream::position() const {
    return tempo_ ? tempo_->position() : static_cast<double>(position_);
}

// A 44100 Hz channel on a 48000 Hz device gives 0.91875; a tempo stage at 1.5 source frames per
// output frame makes that about 1.378.
double Stream::framesPerMixFrame(int deviceRate) const {
    const double resampling = static_cast<double>(frequency) / deviceRate;
    return tempo_ ? resampling * tempo_->sourcePerOutput() : resampling;
}

void Stream::markStill() {
    clock_.publish(ClockMark::still(position()));
}

// A refused seek leaves position and resampler alone. After a good one the resampler is emptied,
// or frames from the old place would begin the next block.
bool Stream::seek(qint64 frame) {
    const bool done = tempo_ ? tempo_->seek(frame) : decoder_->seek(frame);
    if (!done) return false;
    position_ = frame;
    resetResampler();
    if (decoding()) markStill();
    return true;
}

int Stream::produce(float* interleaved, int frames) {
    if (tempo_) return tempo_->read(interleaved, frames);
    const int count = channels();
    int got = 0;
    bool rewound = false;
    while (got < frames) {
        const int n = decoder_->read(interleaved + static_cast<qint64>(got) * count, frames - got);
        got += n;
        position_ += n;
        // No frames right after a rewind means the decoder has nothing to give; without that test
        // an empty looping file would spin here forever.
        if (got == frames || !(flags_ & SampleLoop) || (rewound && n == 0)) break;
        if (!decoder_->seek(0)) break;
        position_ = 0;
        rewound = true;
    }
    return got;
}

int Stream::read(float* interleaved, int frames) {
    const int got = produce(interleaved, frames);
    chain_.run(handle_, interleaved, got, channels());
    if (decoding()) markStill();
    return got;
}

void Stream::resetResampler() {
    const auto count = static_cast<size_t>(channels());
    // Room for the largest block at the largest speed, plus the frames interpolation reaches
    // beyond it. The one frame counted as available is silence, and the first output frame starts
    // from it.
    pulled_.assign((MaxMixFrames * MaxSpeedUp + 3) * count, 0.0f);
    mixed_.assign(MaxMixFrames * count, 0.0f);
    available_ = 1;
    phase_ = 0;
}

void Stream::mixInto(float* stereo, int frames, int deviceRate) {
    if (!playing) return;
    const int freq = frequency;
    if (freq == deviceRate) {
        const int got = read(mixed_.data(), frames);
        addToMix(mixed_.data(), stereo, got);
        if (got < frames) playing = false;
        return;
    }
    resampleInto(frames, static_cast<double>(freq) / deviceRate);
    addToMix(mixed_.data(), stereo, frames);
}

// Linear interpolation between this channel's frames; reads as many as the block spans and
// keeps the frames the next block starts in.
void Stream::resampleInto(int frames, double step) {
    const int count = channels();
    const double last = phase_ + (frames - 1) * step;
    const double next = phase_ + frames * step;
    // The last output frame blends frame int(last) with the one after it, and the next block
    // starts in frame int(next), which must be read as well. From phase 0, 512 frames at step
    // 0.91875 need 471; at step 2 the second term decides, 1025 against 1024.
    const int needed = std::max(static_cast<int>(last) + 2, static_cast<int>(next) + 1);
    if (needed > available_) {
        float* target = pulled_.data() + static_cast<qint64>(available_) * count;
        const int wanted = needed - available_;
        const int got = read(target, wanted);
        // At the end of the sound the missing frames become silence, so the tail is still mixed in
        // before the channel stops.
        if (got < wanted) {
            std::fill(target + static_cast<qint64>(got) * count, target + wanted * count, 0.0f);
            playing = false;
        }
        available_ = needed;
    }
    for (int i = 0; i < frames; ++i) {
        const double x = phase_ + i * step;
        const int at = static_cast<int>(x);
        const auto weight = static_cast<float>(x - at);
        const float* a = pulled_.data() + static_cast<qint64>(at) * count;
        for (int c = 0; c < count; ++c)
            mixed_[i * count + c] = a[c] + (a[count + c] - a[c]) * weight;
    }
    // base stays below available_, so at least one frame is kept and phase_ falls back under 1. In
    // the 0.91875 case base is 470, one frame remains and phase_ becomes 0.4.
    const int base = static_cast<int>(next);
    std::copy(pulled_.begin() + base * count, pulled_.begin() + available_ * count,
              pulled_.begin());
    available_ -= base;
    phase_ = next - base;
}

void Stream::addToMix(const float* block, float* stereo, int frames) const {
    const float gain = static_cast<float>(volume) / 100.0f;
    const float balance = static_cast<float>(pan) / 100.0f;
    // Pan only lowers the far side: volume 80 with pan 50 gives left 0.4 and right 0.8.
    const float left = gain * std::min(1.0f, 1.0f - balance);
    const float right = gain * std::min(1.0f, 1.0f + balance);
    const int count = channels();
    for (int i = 0; i < frames; ++i) {
        const float* frame = block + static_cast<qint64>(i) * count;
        stereo[2 * i] += frame[0] * left;
        stereo[2 * i + 1] += frame[count > 1 ? 1 : 0] * right;
    }
}

} // namespace canterel::platform::audio
