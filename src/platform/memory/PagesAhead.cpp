#include "platform/memory/PagesAhead.h"

#include <algorithm>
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

// Huge pages for the whole ones inside the range (the system may refuse), each made at once where
// some of its pages are mapped already (an allocator's headers). Neither request reads or writes
// the memory.
void AskHugePages(std::uintptr_t start, std::uintptr_t end, const std::atomic<bool>& stopping) {
    const std::uintptr_t hugeStart = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(HugePage - 1);
    if (hugeEnd <= hugeStart) return;
    madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
    for (std::uintptr_t huge = hugeStart; huge < hugeEnd; huge += HugePage) {
        if (stopping.load(std::memory_order_relaxed)) return;
        madvise(reinterpret_cast<void*>(huge), HugePage, Collapse);
    }
}

// The range's pages made a huge page's worth at a time, then a write of the first byte of the
// range in each page as it stands: only a thread's own access maps a page for every thread (the
// kernel's populating call leaves a virtual machine's page tables to the first access, which then
// costs half a fault). Between two pages the worker looks whether it is to stop.
void MapPages(std::uintptr_t start, std::uintptr_t end, std::uintptr_t page,
              const std::atomic<bool>& stopping) {
    AskHugePages(start, end, stopping);
    const auto touch = [](std::uintptr_t at) {
        volatile auto* byte = reinterpret_cast<volatile unsigned char*>(at);
        *byte = *byte;
    };
    for (std::uintptr_t from = start; from < end;) {
        const std::uintptr_t to = std::min(end, (from & ~(HugePage - 1)) + HugePage);
        if (stopping.load(std::memory_order_relaxed)) return;
        const std::uintptr_t first = from & ~(page - 1);
        madvise(reinterpret_cast<void*>(first), to - first, PopulateWrite);
        for (std::uintptr_t at = from; at < to; at += page) {
            if (stopping.load(std::memory_order_relaxed)) return;
            touch(at);
        }
        touch(to - 1);
        from = to;
    }
}

} // namespace

PagesAhead::~PagesAhead() {
    Stop();
}

void PagesAhead::Prepare(std::vector<Range> ranges, std::vector<Range> hugeRuns) {
    std::erase_if(running_, [](const std::future<void>& request) {
        return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::erase_if(ranges, [](const Range& range) { return !range.start || range.bytes == 0; });
    if (ranges.empty()) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    running_.push_back(std::async(std::launch::async, [ranges = std::move(ranges),
                                                       hugeRuns = std::move(hugeRuns), page,
                                                       &stopping = stopping_] {
        for (const Range& run : hugeRuns) {
            if (stopping.load(std::memory_order_relaxed)) return;
            const auto first = reinterpret_cast<std::uintptr_t>(run.start);
            AskHugePages(first, first + run.bytes, stopping);
        }
        for (const Range& range : ranges) {
            if (stopping.load(std::memory_order_relaxed)) return;
            const auto first = reinterpret_cast<std::uintptr_t>(range.start);
            MapPages(first, first + range.bytes, page, stopping);
        }
    }));
}

void PagesAhead::Wait() {
    running_.clear(); // a future of std::async waits for its thread as it goes
}

void PagesAhead::Stop() {
    stopping_ = true;
    Wait();
    stopping_ = false;
}

} // namespace canterel::platform::memory
