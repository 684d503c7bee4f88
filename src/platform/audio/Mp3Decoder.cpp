#include "platform/audio/Mp3Decoder.h"

#include "platform/shell/UserFile.h"
#include "platform/tags/MpegFileBytes.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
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
// A seek this far (in samples) from the decoder's place is carried out once the index is there; a
// nearer one reads its way there.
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

std::vector<off_t> offsetsOf(const tags::MpegStream& stream) {
    return {stream.frameOffsets.begin(), stream.frameOffsets.end()};
}

// The library reads and seeks the song through its ReadAheadFile.
mpg123_ssize_t readSong(void* file, void* to, size_t bytes) {
    return static_cast<ReadAheadFile*>(file)->read(to, bytes);
}

off_t seekSong(void* file, off_t offset, int whence) {
    return static_cast<ReadAheadFile*>(file)->seek(offset, whence);
}

} // namespace

std::optional<tags::MpegStream> WalkFrameIndex(const QString& path, const std::atomic<bool>& stop) {
    QFile file;
    if (!OpenUserFile(file, path)) return std::nullopt;
    tags::MpegFileBytes bytes(file);
    StoppableBytes stoppable(bytes, stop);
    return tags::ScanMpegStream(stoppable, tags::MpegWalk::Whole, IndexStep);
}

std::unique_ptr<Decoder> Mp3Decoder::open(const QString& path, FrameIndexWalk walk) {
    if (!libraryReady()) return nullptr;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle));
    if (!decoder->start(path, std::move(walk))) return nullptr;
    return decoder;
}

Mp3Decoder::~Mp3Decoder() {
    stopWalk_ = true;
    if (index_.valid()) index_.wait();
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

bool Mp3Decoder::start(const QString& path, FrameIndexWalk walk) {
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
    file_ = ReadAheadFile::open(path);
    if (!file_ || mpg123_replace_reader_handle(handle_, readSong, seekSong, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, file_.get()) != MPG123_OK)
        return false;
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
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    if (measure(path, std::move(walk)) <= 0) return false;
    return seek(0);
}

qint64 Mp3Decoder::measure(const QString& path, FrameIndexWalk walk) {
    if (file_->size() <= LibraryScanBytes) {
        if (mpg123_scan(handle_) != MPG123_OK) return 0;
        length_ = mpg123_length(handle_) - skip_;
        return length_;
    }
    tags::MpegFileBytes bytes(file_->file());
    const auto quick = tags::ScanMpegStream(bytes, tags::MpegWalk::Quick);
    if (!quick) return 0;
    long encoderDelay = -1;
    double unused = 0;
    const bool lameTag = mpg123_getstate(handle_, MPG123_ENC_DELAY, &encoderDelay, &unused) ==
                             MPG123_OK && encoderDelay >= 0;
    // With a LAME header the file agrees with, the library takes the header's length, less the
    // encoder's delay and padding: as after a scan. Any other length is the walk's to give.
    const bool trusted = lameTag && quick->fromHeader;
    length_ = trusted ? mpg123_length(handle_) - skip_
                      : quick->frames * quick->first.samplesPerFrame() - skip_;
    measured_ = trusted;
    index_ = std::async(std::launch::async, [this, path, walk = std::move(walk), trusted,
                                             skip = skip_] {
        const auto walked = walk(path, stopWalk_);
        if (stopWalk_) return std::vector<off_t>();
        if (!trusted) {
            if (walked && walked->frames > 0)
                length_.store(walked->frames * walked->first.samplesPerFrame() - skip,
                              std::memory_order_release);
            measured_.store(true, std::memory_order_release);
        }
        return walked ? offsetsOf(*walked) : std::vector<off_t>();
    });
    return length_;
}

bool Mp3Decoder::indexWalking() const {
    return index_.valid() && index_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void Mp3Decoder::takeIndex(bool wait) {
    if (!index_.valid() || (!wait && indexWalking())) return;
    indexOffsets_ = index_.get();
    if (!indexOffsets_.empty())
        mpg123_set_index(handle_, indexOffsets_.data(), IndexStep, indexOffsets_.size());
}

// Without the index the library reads every frame header up to a far place (seconds on a song of
// hours): such a seek waits for the index, the decoder standing at the place asked for.
bool Mp3Decoder::seek(qint64 frame) {
    if (frame < 0 || frame > lengthFrames()) return false;
    if (indexWalking() && (pending_ >= 0 || std::abs(frame - position_) > NearSeek)) {
        pending_ = frame;
        position_ = frame;
        return true;
    }
    pending_ = -1;
    takeIndex(false);
    return seekNow(frame);
}

bool Mp3Decoder::seekNow(qint64 frame) {
    const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame + skip_), SEEK_SET);
    if (reached < 0) return false;
    position_ = reached - skip_;
    return position_ == frame;
}

bool Mp3Decoder::ready() const {
    return pending_ < 0 || !indexWalking();
}

int Mp3Decoder::read(float* interleaved, int frames) {
    if (pending_ >= 0) {
        takeIndex(true);
        // A place past the measured end has nothing to give.
        if (!seekNow(std::exchange(pending_, -1))) return 0;
    }
    const int frameBytes = channels_ * static_cast<int>(sizeof(float));
    auto* out = reinterpret_cast<unsigned char*>(interleaved);
    // An estimated length does not end the song: the file does.
    const qint64 wanted =
        lengthMeasured() ? std::clamp<qint64>(lengthFrames() - position_, 0, frames) : frames;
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
