#include "display/PictureAhead.h"

#include "display/PictureLayout.h"

namespace canterel {

using platform::gfx::Surface;

namespace {

Surface OverArea(const Surface& fitted, const QSize& area) {
    if (fitted.isNull() || area.isEmpty()) return {};
    Surface over(area.width(), area.height());
    over.blt({}, fitted, {});
    return over;
}

} // namespace

void PictureAhead::Prepare(const QString& path, const QSize& most, const QSize& area) {
    const bool underWay = decoding_.valid() && path == path_ && most == most_;
    if (underWay && area == area_) return;
    area_ = area;
    const int asked = ++*areasAsked_;
    if (underWay) {
        // The task before is handed to the new one, so the window's thread never waits for it.
        decoding_ = std::async(std::launch::async, [before = std::move(decoding_), area, asked,
                                                    areasAsked = areasAsked_]() mutable {
            Picture picture = before.get();
            picture.overArea = *areasAsked == asked ? OverArea(picture.fitted, area) : Surface();
            return picture;
        });
        return;
    }
    path_ = path;
    most_ = most;
    decoding_ = std::async(std::launch::async, [path, most, area] {
        Picture picture{LoadPicture(path, most), Surface()};
        picture.overArea = OverArea(picture.fitted, area);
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
