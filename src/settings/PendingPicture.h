#pragma once

#include <QImage>
#include <QString>
#include <future>

namespace canterel {

// A picture that may still be decoding on a thread of its own: the first reader waits for the
// rest of the decode; a picture given as an image is there at once. A file that cannot be read
// gives a null image, as QImage(path) does.
class PendingPicture {
public:
    PendingPicture() = default;
    explicit PendingPicture(QImage image);

    // Begins decoding the picture file at `path` now, on a thread of its own.
    static PendingPicture Decode(const QString& path);

    QImage Image() const;

private:
    // Its last holder waits for a decode still running when it goes.
    std::shared_future<QImage> image_;
};

} // namespace canterel
