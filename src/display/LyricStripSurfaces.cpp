// The surfaces a lyric strip is composed in. Each frame's strip is composed while the last
// frame's snapshot still holds the surfaces it was made of, so the text surface and the back
// buffer each have a spare to compose in instead: neither is copied at its first write. And when
// the strip takes a new size (the window resized, full screen, another font) the spares, the back
// buffer and the scratch lines are rendered on are made at that size a while later, their pages
// handed out on a worker, so that the first syllable sung at that size touches no fresh memory.
#include "display/Lyric.h"
#include "platform/gfx/FrameMemory.h"
#include "settings/ThemeClass.h"

#include <QTimer>
#include <utility>

namespace canterel {

namespace {

// Long enough for a start to be over: a worker beside the window's making would slow it.
constexpr int AheadDelayMs = 500;

bool Free(const platform::gfx::Surface& surface, QSize size) {
    return !surface.shared() && surface.width() == size.width() &&
           surface.height() == size.height();
}

} // namespace

void Lyric::stripSurface(Surface& surface, Surface& spare, const Strip& strip) {
    stripPages_.Wait();
    const QSize size(drawWidth(), strip.height);
    if (!Free(surface, size) && (Free(spare, size) || (surface.shared() && !spare.shared())))
        std::swap(surface, spare);
    stripSurfacesAheadFor(size);
}

void Lyric::expectStrip() {
    const int rows = (Theme ? Theme->DisplayMode() : 3) == 3 ? 3 : 2;
    stripSurfacesAheadFor(QSize(drawWidth(), rows * LineHeight()));
}

void Lyric::stripSurfacesAheadFor(QSize size) {
    if (size == stripSize_ || size.isEmpty()) return;
    stripSize_ = size;
    QTimer::singleShot(AheadDelayMs, this, [this] { makeStripSurfacesAhead(); });
}

// The rows just drawn are copied into pixels of their own: a copy sharing the text surface's
// would leave both text surfaces shared, and the next strip would be composed in fresh memory.
void Lyric::keepDrawnStrip() {
    const QSize size(TextSurface.width(), TextSurface.height());
    if (!Free(drawnStrip_, size)) {
        stripPages_.Wait(); // the strip kept may be one whose pages are still being handed out
        drawnStrip_ = Surface(size.width(), size.height());
    }
    drawnStrip_.blt({}, TextSurface, {});
}

// The text surface itself is left alone: a repaint shows what it holds. The kept rows are made
// again at the new size, so they are drawn afresh.
void Lyric::makeStripSurfacesAhead() {
    stripPages_.Wait();
    std::vector<platform::memory::PagesAhead::Range> pages;
    if (!Free(drawnStrip_, stripSize_)) drawnRows_.reset();
    for (Surface* surface : {&spareText_, &BackBuffer, &spareBack_, &coverScratch_, &drawnStrip_}) {
        if (surface->shared() || Free(*surface, stripSize_)) continue;
        *surface = Surface(platform::gfx::NewFrameImage(stripSize_.width(), stripSize_.height()));
        pages.push_back({surface->image().constBits(), size_t(surface->image().sizeInBytes())});
    }
    if (!pages.empty()) stripPages_.Prepare(std::move(pages));
}

} // namespace canterel
