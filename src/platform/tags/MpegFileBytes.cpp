/*
 * Serves byte ranges of an open file from two buffers: one for the file's first window, read once,
 * and one that moves with the requests. The handle is borrowed, so the QFile must stay open while
 * this object is used, and the size is the one found at construction.
 */
#include "platform/tags/MpegFileBytes.h"

#include <algorithm>
#include <unistd.h>

namespace canterel::platform::tags {

MpegFileBytes::MpegFileBytes(const QFile& file) : handle_(file.handle()), size_(file.size()) {}

void MpegFileBytes::fill(QByteArray& window, qint64 start) {
    window.resize(std::min(MpegBytesWindow, size_ - start));
    qint64 got = 0;
    while (got < window.size()) {
        const ssize_t n = ::pread(handle_, window.data() + got,
                                  static_cast<size_t>(window.size() - got), start + got);
        if (n <= 0) break;
        got += n;
    }
    window.resize(got);
}

// A view into the moving window holds only until a later call refills it. Ranges are cut to one
// window and to the file's end, and a failed read makes them shorter or empty.
QByteArrayView MpegFileBytes::at(qint64 offset, qint64 length) {
    if (offset < 0 || offset >= size_ || length <= 0) return {};
    length = std::min({length, MpegBytesWindow, size_ - offset});
    if (offset + length <= MpegBytesWindow) {
        if (!headRead_) fill(head_, 0);
        headRead_ = true;
        return QByteArrayView(head_)
            .sliced(std::min<qint64>(offset, head_.size()))
            .first(std::clamp<qint64>(head_.size() - offset, 0, length));
    }
    const qint64 end = windowStart_ + window_.size();
    if (window_.isEmpty() || offset < windowStart_ || offset + length > end) {
        // The window moves to begin at `offset`: a walk goes forwards.
        fill(window_, offset);
        windowStart_ = offset;
    }
    return QByteArrayView(window_)
        .sliced(offset - windowStart_)
        .first(std::min(length, windowStart_ + window_.size() - offset));
}

} // namespace canterel::platform::tags
