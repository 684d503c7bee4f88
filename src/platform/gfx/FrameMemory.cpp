#include "platform/gfx/FrameMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace canterel::platform::gfx {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// The whole mapping, given back when the picture's last copy goes.
struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage NewFrameImage(int width, int height) {
    const std::size_t bytes = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    if (bytes < HugePage) return QImage(width, height, QImage::Format_RGB32);
    // Whole huge pages, on a huge page's boundary: the mapping has one page to spare for the
    // alignment, never touched.
    const std::size_t pixels = (bytes + HugePage - 1) / HugePage * HugePage;
    const std::size_t length = pixels + HugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return QImage(width, height, QImage::Format_RGB32);
    auto* aligned = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~std::uintptr_t(HugePage - 1));
    madvise(aligned, pixels, MADV_HUGEPAGE); // a system without them gives ordinary pages
    QImage image(aligned, width, height, qsizetype(width) * 4, QImage::Format_RGB32, unmap,
                 new Mapping{start, length});
    if (image.isNull()) unmap(new Mapping{start, length});
    return image;
}

} // namespace canterel::platform::gfx
