#pragma once

#include "platform/tags/MpegFrames.h"

#include <QByteArray>
#include <QFile>

namespace canterel::platform::tags {

// The bytes of an open file for an MPEG frame walk, read a window (MpegBytesWindow) at a time: a
// walk over a song of hundreds of megabytes holds one window, and maps nothing.
class MpegFileBytes final : public MpegBytes {
public:
    explicit MpegFileBytes(const QFile& file);
    qint64 size() const override { return size_; }
    QByteArrayView at(qint64 offset, qint64 length) override;

private:
    int handle_;
    qint64 size_;
    QByteArray window_;
    qint64 windowStart_ = 0;
};

} // namespace canterel::platform::tags
