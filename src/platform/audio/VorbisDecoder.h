#pragma once

#include "platform/audio/Decoder.h"

#include <vorbis/vorbisfile.h>

namespace canterel::platform::audio {

// Ogg Vorbis through vorbisfile. Chained streams keep the first link's layout: a later link
// with other channels gives its first channels, or silence for the missing ones.
class VorbisDecoder final : public Decoder {
public:
    static std::unique_ptr<Decoder> open(const QString& path);
    ~VorbisDecoder() override;

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    qint64 lengthFrames() const override { return length_; }
    bool seek(qint64 frame) override;
    int read(float* interleaved, int frames) override;

private:
    VorbisDecoder() = default;

    OggVorbis_File file_{};
    bool opened_ = false;
    int rate_ = 0;
    int channels_ = 0;
    qint64 length_ = 0;
};

} // namespace canterel::platform::audio
