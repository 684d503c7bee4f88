// A thread's heap grown ahead: the small allocations the thread then makes find their pages
// already touched.
#include "platform/memory/HeapAhead.h"

#include "support/ThreadFaults.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using canterel::test::ThreadFaults;
using namespace canterel::platform::memory;

namespace {

constexpr std::size_t Bytes = std::size_t(8) << 20;
constexpr std::size_t Small = 100;

// The faults a fresh thread takes making and writing 6 MB of small allocations, with its heap
// grown ahead by `ahead` bytes first.
long FaultsOfSmallAllocations(std::size_t ahead) {
    long faults = -1;
    std::thread([&] {
        HeapAhead heap(ahead);
        heap.Release();
        std::vector<std::unique_ptr<char[]>> pieces;
        pieces.reserve(Bytes * 3 / 4 / Small);
        const long before = ThreadFaults();
        for (std::size_t made = 0; made < Bytes * 3 / 4; made += Small) {
            pieces.emplace_back(new char[Small]);
            pieces.back()[0] = 1;
        }
        faults = ThreadFaults() - before;
    }).join();
    return faults;
}

} // namespace

TEST(HeapAhead, TheThreadsSmallAllocationsFindTheirPagesTouched) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap per thread";
#else
    const long without = FaultsOfSmallAllocations(0);
    const long with = FaultsOfSmallAllocations(Bytes);
    EXPECT_GT(without, 1000); // a fault a page: some 1500 for 6 MB
    EXPECT_LT(with, without / 10);
#endif
}
