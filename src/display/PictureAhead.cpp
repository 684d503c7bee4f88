#include "display/PictureAhead.h"

#include "display/PictureLayout.h"

#include <QThreadPool>

namespace canterel {

using platform::gfx::Surface;

namespace {

Surface OverArea(const Surface& fitted, const QSize& area) {
    if (fitted.isNull() || area.isEmpty()) return {};
    Surface over(area.width(), area.height());
    over.blt({}, fitted, {});
    return over;
}

TransitionScratch Scratch(bool wanted, const QSize& area) {
    if (!wanted || area.isEmpty()) return {};
    return {Surface(area.width(), area.height()), Surface(area.width(), area.height())};
}

// Runs `work` on the application's thread pool. Unlike a future of std::async, the one returned
// does not wait for the work when it is dropped unfinished.
template <typename Work> std::shared_future<PictureAhead::Picture> OffThread(Work work) {
    auto promise = std::make_shared<std::promise<PictureAhead::Picture>>();
    std::shared_future<PictureAhead::Picture> result = promise->get_future().share();
    QThreadPool::globalInstance()->start([promise, work] { promise->set_value(work()); });
    return result;
}

} // namespace

void PictureAhead::Prepare(const QString& path, const QSize& most, const QSize& area,
                           bool scratch) {
    const bool underWay = decoding_.valid() && path == path_ && most == most_;
    if (underWay && area == area_) return;
    area_ = area;
    const int asked = ++*areasAsked_;
    if (underWay) {
        // The task before is handed to the new one, so the window's thread never waits for it.
        decoding_ = OffThread([before = decoding_, area, asked, areasAsked = areasAsked_, scratch] {
            Picture picture = before.get();
            const bool last = *areasAsked == asked;
            picture.overArea = last ? OverArea(picture.fitted, area) : Surface();
            picture.scratch = Scratch(last && scratch, area);
            return picture;
        });
        return;
    }
    path_ = path;
    most_ = most;
    decoding_ = OffThread([path, most, area, scratch] {
        Picture picture{LoadPicture(path, most), Surface(), Scratch(scratch, area)};
        picture.overArea = OverArea(picture.fitted, area);
        return picture;
    });
}

PictureAhead::Picture PictureAhead::Take(const QString& path, const QSize& most) {
    if (!decoding_.valid() || path != path_ || most != most_)
        return {LoadPicture(path, most), Surface(), {}};
    path_.clear();
    Picture picture = decoding_.get();
    decoding_ = {};
    return picture;
}

} // namespace canterel
