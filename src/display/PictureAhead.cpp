#include "display/PictureAhead.h"

#include "display/PictureLayout.h"

namespace canterel {

void PictureAhead::Prepare(const QString& path, const QSize& most) {
    if (decoding_.valid() && path == path_ && most == most_) return;
    path_ = path;
    most_ = most;
    decoding_ = std::async(std::launch::async, [path, most] { return LoadPicture(path, most); });
}

platform::gfx::Surface PictureAhead::Take(const QString& path, const QSize& most) {
    if (!decoding_.valid() || path != path_ || most != most_) return LoadPicture(path, most);
    path_.clear();
    return decoding_.get();
}

} // namespace canterel
