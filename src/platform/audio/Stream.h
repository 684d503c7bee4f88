#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/PlaybackClock.h"
#include "platform/audio/ProcessingChain.h"
#include "platform/audio/TempoStage.h"

#include <atomic>
#include <memory>
#include <vector>

namespace canterel::platform::audio {

// One channel of the engine: a file stream over a decoder, or a tempo stream over a decoding
// file stream. Byte counts are those of the decoded data (2 bytes a sample, 4 with the float
// flag); a tempo stream counts in its source's frames and bytes, so song time stays song time
// at any tempo. Changed only under the engine's render lock; its format, length, play flag and
// clock may be read from any thread. Its length is its decoder's: an estimate of a long song's
// changes once, when the song is measured.
class Stream {
public:
    Stream(Handle handle, quint32 flags, std::unique_ptr<Decoder> decoder);
    Stream(Handle handle, quint32 flags, Stream& source);

    Handle handle() const { return handle_; }
    quint32 flags() const { return flags_; }
    bool decoding() const { return (flags_ & StreamDecode) != 0; }
    bool loops() const { return (flags_ & SampleLoop) != 0; }
    Stream* source() const { return tempo_ ? &tempo_->source() : nullptr; }
    TempoStage* tempo() const { return tempo_.get(); }
    ProcessingChain& chain() { return chain_; }
    PlaybackClock& clock() { return clock_; }
    const PlaybackClock& clock() const { return clock_; }

    int rate() const;
    int channels() const;
    int bytesPerFrame() const;
    qint64 lengthFrames() const;
    bool lengthMeasured() const;
    // Whether a read returns without waiting (see Decoder::ready).
    bool ready() const;
    qint64 positionFrames() const { return static_cast<qint64>(position()); }
    // With the fraction a tempo stream's position carries.
    double position() const;
    // This channel's frames that one frame of the mix at `deviceRate` plays, at its frequency
    // and tempo.
    double framesPerMixFrame(int deviceRate) const;
    // Publishes the position as it stands, for a channel that is not being played.
    void markStill();
    bool seek(qint64 frame);
    // Decoded (and tempo-changed) frames after the effects and DSP callbacks.
    int read(float* interleaved, int frames);
    // Adds `frames` frames of this channel, at its frequency, volume and pan, to a stereo
    // block of the device. Stops the channel at its end.
    void mixInto(float* stereo, int frames, int deviceRate);

    std::atomic<bool> playing{false};
    int frequency = 0;
    int volume = 100;
    int pan = 0;

    // The largest device block mixInto takes, and the frequency span it can play.
    static constexpr int MaxMixFrames = 1024;
    static constexpr int MaxSpeedUp = 8;

private:
    int produce(float* interleaved, int frames);
    void resampleInto(int frames, double step);
    void addToMix(const float* block, float* stereo, int frames) const;
    void resetResampler();

    Handle handle_;
    quint32 flags_;
    std::unique_ptr<Decoder> decoder_;
    std::unique_ptr<TempoStage> tempo_;
    ProcessingChain chain_;
    PlaybackClock clock_;
    qint64 position_ = 0;
    // Resampling to the device rate: pulled_ holds this channel's frames around the block, the
    // first `available_` of them read; phase_ is the place of the next output frame in them.
    std::vector<float> pulled_;
    std::vector<float> mixed_; // one block at the device rate
    int available_ = 1;
    double phase_ = 0;
};

} // namespace canterel::platform::audio
