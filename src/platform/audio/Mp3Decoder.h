#pragma once

#include "platform/audio/Decoder.h"

#include <atomic>
#include <future>
#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

namespace canterel::platform::audio {

// MPEG audio through libmpg123; gapless decoding drops the encoder and decoder delay, or the
// decoder delay alone where no LAME tag tells the encoder's. The length of a song of a few
// megabytes comes from the library's scan of every frame header, so lying or missing VBR headers
// do not matter. A longer song is not read whole before it plays: its length comes from its LAME
// header when the file agrees with it, and the index of its frames, which seeking needs, is
// walked on a thread of its own; only a long song without such a header is walked first.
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
    // The length in samples after the delay, from the scan, the header or a walk; 0 when the
    // song holds none.
    qint64 measure(const QString& path);
    // Hands the frame index walked for a long song to the library: at once when it is ready,
    // and waited for when `frame` lies far from where the decoder is.
    void takeIndex(qint64 frame);

    mpg123_handle_struct* handle_;
    int rate_ = 0;
    int channels_ = 0;
    qint64 length_ = 0;
    qint64 position_ = 0;
    qint64 skip_ = 0; // decoder delay left in the decoded data, dropped here
    std::atomic<bool> stopWalk_{false};
    std::future<std::vector<off_t>> index_;
    std::vector<off_t> indexOffsets_; // kept while the library may read them
};

} // namespace canterel::platform::audio
