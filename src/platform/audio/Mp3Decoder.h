#pragma once

#include "platform/audio/Decoder.h"

struct mpg123_handle_struct;

namespace canterel::platform::audio {

// MPEG audio through libmpg123. The length comes from a scan of every frame header, so lying
// or missing VBR headers do not matter; gapless decoding drops the encoder and decoder delay, or
// the decoder delay alone where no LAME tag tells the encoder's.
class Mp3Decoder final : public Decoder {
public:
    static std::unique_ptr<Decoder> open(const QString& path);
    ~Mp3Decoder() override;

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    qint64 lengthFrames() const override { return length_; }
    bool seek(qint64 frame) override;
    int read(float* interleaved, int frames) override;

private:
    explicit Mp3Decoder(mpg123_handle_struct* handle) : handle_(handle) {}
    bool start(const QString& path);

    mpg123_handle_struct* handle_;
    int rate_ = 0;
    int channels_ = 0;
    qint64 length_ = 0;
    qint64 position_ = 0;
    qint64 skip_ = 0; // decoder delay left in the decoded data, dropped here
};

} // namespace canterel::platform::audio
