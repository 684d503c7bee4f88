#include "platform/tags/MpegFileBytes.h"

#include <algorithm>
#include <unistd.h>

namespace canterel::platform::tags {

MpegFileBytes::MpegFileBytes(const QFile& file) : handle_(file.handle()), size_(file.size()) {}

QByteArrayView MpegFileBytes::at(qint64 offset, qint64 length) {
    if (offset < 0 || offset >= size_ || length <= 0) return {};
    length = std::min({length, MpegBytesWindow, size_ - offset});
    const qint64 end = windowStart_ + window_.size();
    if (offset < windowStart_ || offset + length > end) {
        // The window moves to begin at `offset`: a walk goes forwards.
        window_.resize(std::min(MpegBytesWindow, size_ - offset));
        qint64 got = 0;
        while (got < window_.size()) {
            const ssize_t n = ::pread(handle_, window_.data() + got,
                                      static_cast<size_t>(window_.size() - got), offset + got);
            if (n <= 0) break;
            got += n;
        }
        window_.resize(got);
        windowStart_ = offset;
    }
    return QByteArrayView(window_).sliced(offset - windowStart_).first(
        std::min(length, windowStart_ + window_.size() - offset));
}

} // namespace canterel::platform::tags
