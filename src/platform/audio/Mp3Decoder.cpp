#include "platform/audio/Mp3Decoder.h"

#include "platform/shell/UserFile.h"
#include "platform/tags/MpegFileBytes.h"

#include <QFile>
#include <chrono>
#include <cstdlib>
#include <mpg123.h>

namespace canterel::platform::audio {

namespace {

bool libraryReady() {
    // mpg123_init is a no-op after the first call and safe to repeat.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// Samples the synthesis filter puts before the first real one. Gapless decoding drops them
// (with the encoder's delay) only when the file's LAME tag gives that delay.
qint64 untaggedDelay(mpg123_handle* handle) {
    long encoderDelay = -1;
    double unused = 0;
    if (mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, &unused) == MPG123_OK &&
        encoderDelay >= 0)
        return 0;
    mpg123_frameinfo info{};
    if (mpg123_info(handle, &info) != MPG123_OK) return 0;
    return info.layer == 3 ? 529 : 241;
}

// A song up to this size is scanned whole by the library when it opens, in a few milliseconds.
constexpr qint64 LibraryScanBytes = qint64(8) << 20;
// The frame index holds where every 32nd frame begins (under a second of audio): a seek reads
// at most that many frame headers past its entry.
constexpr int IndexStep = 32;
// A seek this far (in samples) from the decoder's place waits for the index; a nearer one reads
// its way there.
constexpr qint64 NearSeek = 10 * 48000;

// The bytes of the file, or none once `stop` is set: a walk then ends at its next read.
class StoppableBytes final : public tags::MpegBytes {
public:
    StoppableBytes(tags::MpegBytes& bytes, const std::atomic<bool>& stop)
        : bytes_(bytes), stop_(stop) {}
    qint64 size() const override { return bytes_.size(); }
    QByteArrayView at(qint64 offset, qint64 length) override {
        return stop_.load(std::memory_order_relaxed) ? QByteArrayView() : bytes_.at(offset, length);
    }

private:
    tags::MpegBytes& bytes_;
    const std::atomic<bool>& stop_;
};

// Every frame of the stream, walked; the offsets of every IndexStep-th kept.
std::optional<tags::MpegStream> walkFrames(const QString& path, const std::atomic<bool>& stop) {
    QFile file;
    if (!OpenUserFile(file, path)) return std::nullopt;
    tags::MpegFileBytes bytes(file);
    StoppableBytes stoppable(bytes, stop);
    return tags::ScanMpegStream(stoppable, tags::MpegWalk::Whole, IndexStep);
}

std::vector<off_t> offsetsOf(const tags::MpegStream& stream) {
    return {stream.frameOffsets.begin(), stream.frameOffsets.end()};
}

} // namespace

std::unique_ptr<Decoder> Mp3Decoder::open(const QString& path) {
    if (!libraryReady()) return nullptr;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle));
    if (!decoder->start(path)) return nullptr;
    return decoder;
}

Mp3Decoder::~Mp3Decoder() {
    stopWalk_ = true;
    if (index_.valid()) index_.wait();
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

bool Mp3Decoder::start(const QString& path) {
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Frames decoded ahead of a seek target, so that it gives the samples of a decode from the
    // start: the bit reservoir (511 bytes, several of the smallest frames), overlap, synthesis.
    mpg123_param(handle_, MPG123_PREFRAMES, 10, 0);
    // Float output has to be asked for before the first frame is read.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle_, QFile::encodeName(path).constData()) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > 2 || encoding != MPG123_ENC_FLOAT_32)
        return false;
    // The first frame's layout holds for the whole stream: later frames are converted to it.
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK) return false;
    skip_ = untaggedDelay(handle_);
    const qint64 length = measure(path);
    if (length <= 0) return false;
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    length_ = length;
    return seek(0);
}

qint64 Mp3Decoder::measure(const QString& path) {
    QFile file;
    if (!OpenUserFile(file, path)) return 0;
    if (file.size() <= LibraryScanBytes) {
        if (mpg123_scan(handle_) != MPG123_OK) return 0;
        return mpg123_length(handle_) - skip_;
    }
    tags::MpegFileBytes bytes(file);
    const auto quick = tags::ScanMpegStream(bytes, tags::MpegWalk::Quick);
    if (!quick) return 0;
    long encoderDelay = -1;
    double unused = 0;
    const bool lameTag = mpg123_getstate(handle_, MPG123_ENC_DELAY, &encoderDelay, &unused) ==
                             MPG123_OK && encoderDelay >= 0;
    if (lameTag && quick->fromHeader) {
        // The library takes the same header's length, less the encoder's delay and padding.
        index_ = std::async(std::launch::async, [path, this] {
            const auto walked = walkFrames(path, stopWalk_);
            return walked ? offsetsOf(*walked) : std::vector<off_t>();
        });
        return mpg123_length(handle_) - skip_;
    }
    const auto walked = walkFrames(path, stopWalk_);
    if (!walked) return 0;
    indexOffsets_ = offsetsOf(*walked);
    mpg123_set_index(handle_, indexOffsets_.data(), IndexStep, indexOffsets_.size());
    return walked->frames * walked->first.samplesPerFrame() - skip_;
}

void Mp3Decoder::takeIndex(qint64 frame) {
    if (!index_.valid()) return;
    const bool far = std::abs(frame - position_) > NearSeek;
    if (!far && index_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    indexOffsets_ = index_.get();
    if (!indexOffsets_.empty())
        mpg123_set_index(handle_, indexOffsets_.data(), IndexStep, indexOffsets_.size());
}

bool Mp3Decoder::seek(qint64 frame) {
    if (frame < 0 || frame > length_) return false;
    takeIndex(frame);
    const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame + skip_), SEEK_SET);
    if (reached < 0) return false;
    position_ = reached - skip_;
    return position_ == frame;
}

int Mp3Decoder::read(float* interleaved, int frames) {
    const int frameBytes = channels_ * static_cast<int>(sizeof(float));
    auto* out = reinterpret_cast<unsigned char*>(interleaved);
    qint64 wanted = qMin<qint64>(frames, length_ - position_);
    size_t total = 0;
    while (static_cast<qint64>(total) < wanted * frameBytes) {
        size_t done = 0;
        const int result = mpg123_read(handle_, out + total,
                                       static_cast<size_t>(wanted * frameBytes) - total, &done);
        total += done;
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK || done == 0) break;
    }
    const int got = static_cast<int>(total / frameBytes);
    position_ += got;
    return got;
}

} // namespace canterel::platform::audio
