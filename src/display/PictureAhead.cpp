#include "display/PictureAhead.h"

#include "display/PictureLayout.h"

namespace canterel {

using platform::gfx::Surface;

void PictureAhead::Prepare(const QString& path, const QSize& most, const QSize& area) {
    if (decoding_.valid() && path == path_ && most == most_ && area == area_) return;
    path_ = path;
    most_ = most;
    area_ = area;
    decoding_ = std::async(std::launch::async, [path, most, area] {
        Picture picture{LoadPicture(path, most), Surface()};
        if (!picture.fitted.isNull() && !area.isEmpty()) {
            picture.overArea = Surface(area.width(), area.height());
            picture.overArea.blt({}, picture.fitted, {});
        }
        return picture;
    });
}

PictureAhead::Picture PictureAhead::Take(const QString& path, const QSize& most) {
    if (!decoding_.valid() || path != path_ || most != most_)
        return {LoadPicture(path, most), Surface()};
    path_.clear();
    return decoding_.get();
}

} // namespace canterel
