#pragma once

#include "platform/audio/Decoder.h"
#include "platform/audio/SndfileLibrary.h"

namespace canterel::platform::audio {

// WAV (and the other containers libsndfile reads) as float frames; none opens without the
// library.
class SndfileDecoder final : public Decoder {
public:
    static std::unique_ptr<Decoder> open(const QString& path);
    ~SndfileDecoder() override;

    int sampleRate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    qint64 lengthFrames() const override { return info_.frames; }
    bool seek(qint64 frame) override;
    int read(float* interleaved, int frames) override;

private:
    explicit SndfileDecoder(const Sndfile& library) : library_(library) {}

    const Sndfile& library_;
    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
};

} // namespace canterel::platform::audio
