// The MPEG frame walk and the ID3v1 tag at the end of a file; the quick measure of a long stream
// (its encoder's header, or its two ends) over the input repeated to the size of a long song.
#include "FuzzInput.h"

#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/MpegFrames.h"

#include <algorithm>

namespace {

namespace tags = canterel::platform::tags;

// The input over and over, to 20 MB.
class RepeatedBytes final : public tags::MpegBytes {
public:
    explicit RepeatedBytes(const QByteArray& input)
        : period_(input.size()),
          tiled_(input.isEmpty() ? QByteArray()
                                 : input.repeated(tags::MpegBytesWindow / input.size() + 2)) {}
    qint64 size() const override { return period_ == 0 ? 0 : qint64(20) << 20; }
    QByteArrayView at(qint64 offset, qint64 length) override {
        if (offset < 0 || offset >= size() || length <= 0) return {};
        length = std::min({length, size() - offset, tags::MpegBytesWindow});
        return QByteArrayView(tiled_).sliced(offset % period_, length);
    }

private:
    qint64 period_;
    QByteArray tiled_; // long enough for any run asked for, from any place in the input
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = canterel::fuzz::Bytes(data, size);
    tags::ScanMpegStream(bytes);
    tags::MpegMemoryBytes memory(bytes);
    tags::ScanMpegStream(memory, tags::MpegWalk::Whole, 7);
    RepeatedBytes repeated(bytes);
    tags::ScanMpegStream(repeated, tags::MpegWalk::Quick);
    if (tags::EndsWithId3v1(bytes)) tags::ParseId3v1(bytes);
    return 0;
}
