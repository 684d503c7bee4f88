/*
 * Wraps a picture in a shared future, whether it is given ready or decoded on the thread that
 * Decode starts.
 */
#include "settings/PendingPicture.h"

namespace canterel {

PendingPicture::PendingPicture(QImage image) {
    std::promise<QImage> given;
    given.set_value(std::move(image));
    image_ = given.get_future().share();
}

PendingPicture PendingPicture::Decode(const QString& path) {
    PendingPicture picture;
    picture.image_ = std::async(std::launch::async, [path] { return QImage(path); }).share();
    return picture;
}

QImage PendingPicture::Image() const {
    // A default-made picture has no future, and calling get on it would be undefined.
    return image_.valid() ? image_.get() : QImage();
}

} // namespace canterel
