#pragma once

#include "platform/tags/MpegFrames.h"

#include <QByteArray>
#include <QFile>

namespace canterel::platform::tags {

// The bytes of an open file for an MPEG frame walk and for the readers of a song's kind and tags,
// read a window (MpegBytesWindow) at a time: a walk over a song of hundreds of megabytes holds
// two windows, and maps nothing. The first window is kept once read: the tags and the first
// frames live there, and each reader of them takes them from it, so the information of a song
// that fits it is one read.
class MpegFileBytes final : public MpegBytes {
public:
    explicit MpegFileBytes(const QFile& file);
    qint64 size() const override { return size_; }
    QByteArrayView at(qint64 offset, qint64 length) override;

private:
    // `window` filled from `start`, as much as the file gives.
    void fill(QByteArray& window, qint64 start);

    int handle_;
    qint64 size_;
    QByteArray head_;
    bool headRead_ = false;
    QByteArray window_;
    qint64 windowStart_ = 0;
};

} // namespace canterel::platform::tags
