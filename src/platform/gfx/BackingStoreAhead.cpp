#include "platform/gfx/BackingStoreAhead.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace canterel::platform::gfx {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int PopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int PopulateWrite = 23; // Linux 5.14's value; older systems refuse it
#endif

// What the pages hold stays; a system without the call leaves them to the paint.
void MapPages(const QImage& image) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t first = start & ~(page - 1);
    madvise(reinterpret_cast<void*>(first),
            start + static_cast<std::uintptr_t>(image.sizeInBytes()) - first, PopulateWrite);
}

} // namespace

// The store names its own memory only inside a paint: before the first paint after a resize, at a
// pixel ratio other than 1, its device is still the picture over the memory it had before, which
// the resize let go. An empty paint paints nothing and flushes nothing.
bool MakeBackingStoreAhead(QBackingStore* store, QSize size) {
    if (store == nullptr || store->size() == size) return false;
    store->resize(size);
    store->beginPaint(QRegion());
    if (const QPaintDevice* device = store->paintDevice();
        device != nullptr && device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        if (!image->isNull()) MapPages(*image);
    }
    store->endPaint();
    return true;
}

} // namespace canterel::platform::gfx
