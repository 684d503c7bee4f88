#include "platform/memory/PagesAhead.h"

#include <chrono>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace canterel::platform::memory {

namespace {

constexpr std::uintptr_t HugePage = PagesAhead::HugePage;
#ifdef MADV_COLLAPSE
constexpr int Collapse = MADV_COLLAPSE;
#else
constexpr int Collapse = 25;      // Linux 6.1's value; older systems refuse it
#endif
#ifdef MADV_POPULATE_WRITE
constexpr int PopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int PopulateWrite = 23; // Linux 5.14's value; older systems refuse it
#endif

// Huge pages for the whole ones inside the range (the system may refuse), made at once where some
// of their pages are mapped already (an allocator's headers); the other pages made in one call,
// then a write of each page's first byte as it stands: only a thread's own access maps a page for
// every thread (the kernel's populating call leaves a virtual machine's page tables to the first
// access, which then costs half a fault).
void MapPages(std::uintptr_t start, std::uintptr_t end, std::uintptr_t page) {
    const std::uintptr_t hugeStart = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(HugePage - 1);
    if (hugeEnd > hugeStart) {
        void* huge = reinterpret_cast<void*>(hugeStart);
        madvise(huge, hugeEnd - hugeStart, MADV_HUGEPAGE);
        madvise(huge, hugeEnd - hugeStart, Collapse);
    }
    const std::uintptr_t first = start & ~(page - 1);
    madvise(reinterpret_cast<void*>(first), end - first, PopulateWrite);
    const auto touch = [](std::uintptr_t at) {
        volatile auto* byte = reinterpret_cast<volatile unsigned char*>(at);
        *byte = *byte;
    };
    for (std::uintptr_t at = start; at < end; at += page)
        touch(at);
    touch(end - 1);
}

} // namespace

PagesAhead::~PagesAhead() {
    Wait();
}

void PagesAhead::Prepare(std::vector<Range> ranges) {
    std::erase_if(running_, [](const std::future<void>& request) {
        return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::erase_if(ranges, [](const Range& range) { return !range.start || range.bytes == 0; });
    if (ranges.empty()) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    running_.push_back(std::async(std::launch::async, [ranges = std::move(ranges), page] {
        for (const Range& range : ranges) {
            const auto first = reinterpret_cast<std::uintptr_t>(range.start);
            MapPages(first, first + range.bytes, page);
        }
    }));
}

void PagesAhead::Wait() {
    running_.clear(); // a future of std::async waits for its thread as it goes
}

} // namespace canterel::platform::memory
