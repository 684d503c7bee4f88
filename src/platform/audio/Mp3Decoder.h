#pragma once

#include "platform/audio/Decoder.h"
#include "platform/audio/ReadAheadFile.h"
#include "platform/tags/MpegFrames.h"

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

namespace canterel::platform::audio {

// Every frame of the MPEG file at `path` walked, with where every 32nd begins; the walk ends at
// its next read once `stop` is set.
using FrameIndexWalk =
    std::function<std::optional<tags::MpegStream>(const QString& path, const std::atomic<bool>& stop)>;
std::optional<tags::MpegStream> WalkFrameIndex(const QString& path, const std::atomic<bool>& stop);

// MPEG audio through libmpg123; gapless decoding drops the encoder and decoder delay, or the
// decoder delay alone where no LAME tag tells the encoder's. The length of a song of a few
// megabytes comes from the library's scan of every frame header, so lying or missing VBR headers
// do not matter. A longer song is not read whole before it plays: the index of its frames, which
// seeking needs, is walked on a thread of its own (`walk`). Its length comes from its LAME header
// when the file agrees with it; otherwise it is estimated from its first frames and its end, and
// the walk's count replaces the estimate once it is done. A seek far into the song before the
// index is there is taken at once and carried out when the index comes (see ready()).
class Mp3Decoder final : public Decoder {
public:
    static std::unique_ptr<Decoder> open(const QString& path, FrameIndexWalk walk = WalkFrameIndex);
    ~Mp3Decoder() override;

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    qint64 lengthFrames() const override { return length_.load(std::memory_order_acquire); }
    bool lengthMeasured() const override { return measured_.load(std::memory_order_acquire); }
    bool seek(qint64 frame) override;
    bool ready() const override;
    int read(float* interleaved, int frames) override;

private:
    explicit Mp3Decoder(mpg123_handle_struct* handle) : handle_(handle) {}
    bool start(const QString& path, FrameIndexWalk walk);
    // The length in samples after the delay, from the scan, the header or the first frames; 0
    // when the song holds none. Starts the walk of the index where one is needed.
    qint64 measure(const QString& path, FrameIndexWalk walk);
    bool indexWalking() const;
    // Hands the walked index to the library once it is there; with `wait`, waits for it.
    void takeIndex(bool wait);
    bool seekNow(qint64 frame);

    std::unique_ptr<ReadAheadFile> file_; // read by the library until it is closed
    mpg123_handle_struct* handle_;
    int rate_ = 0;
    int channels_ = 0;
    std::atomic<qint64> length_{0};
    std::atomic<bool> measured_{true};
    qint64 position_ = 0;
    qint64 skip_ = 0;     // decoder delay left in the decoded data, dropped here
    qint64 pending_ = -1; // a seek waiting for the index
    std::atomic<bool> stopWalk_{false};
    std::future<std::vector<off_t>> index_;
    std::vector<off_t> indexOffsets_; // kept while the library may read them
};

} // namespace canterel::platform::audio
