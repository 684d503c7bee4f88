// A thread's heap grown ahead: the small allocations the thread then makes find their pages
// already touched.
#include "platform/memory/HeapAhead.h"

#include "support/ThreadFaults.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <vector>

using canterel::test::ThreadFaults;
using namespace canterel::platform::memory;

// The sanitizer's allocator keeps no heap per thread: there is nothing to measure under it.
#if !defined(__SANITIZE_ADDRESS__)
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

// Whether this system maps anonymous memory in huge pages when asked to at once.
bool HugePagesOffered() {
    constexpr std::size_t Huge = PagesAhead::HugePage;
    void* mapped =
        mmap(nullptr, 2 * Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(mapped) + Huge - 1) & ~(Huge - 1);
    *reinterpret_cast<volatile char*>(aligned) = 1;
    const bool offered = madvise(reinterpret_cast<void*>(aligned), Huge, 25 /* collapse */) == 0;
    munmap(mapped, 2 * Huge);
    return offered;
}

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool anonymousWritable = false;
    long hugeKilobytes = 0;
};

std::vector<Mapping> Mappings() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    std::vector<Mapping> mappings;
    if (!smaps.open(QIODevice::ReadOnly)) return mappings;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0).endsWith(':')) {
            if (fields[0] == "AnonHugePages:" && !mappings.empty())
                mappings.back().hugeKilobytes = fields.value(1).toLong();
        } else if (fields.size() >= 5) { // a mapping's first line: range, rights, offset, ...
            const QList<QByteArray> range = fields[0].split('-');
            mappings.push_back({range.value(0).toULongLong(nullptr, 16),
                                range.value(1).toULongLong(nullptr, 16),
                                fields[1] == "rw-p" && fields[4] == "0", 0});
        }
    }
    return mappings;
}

// The kilobytes in huge pages in the run of anonymous writable mappings around `address`: the
// heap that holds it, which the kernel may keep in several mappings.
long HugeKilobytesAround(const void* address) {
    const std::vector<Mapping> mappings = Mappings();
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto holder = std::find_if(mappings.begin(), mappings.end(),
                                     [&](const Mapping& m) { return at >= m.start && at < m.end; });
    if (holder == mappings.end() || !holder->anonymousWritable) return -1;
    long huge = holder->hugeKilobytes;
    for (auto before = holder; before != mappings.begin() &&
                               std::prev(before)->end == before->start &&
                               std::prev(before)->anonymousWritable;)
        huge += (--before)->hugeKilobytes;
    for (auto after = std::next(holder);
         after != mappings.end() && after->start == std::prev(after)->end &&
         after->anonymousWritable;
         ++after)
        huge += after->hugeKilobytes;
    return huge;
}

} // namespace
#endif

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

// The heap grown ahead is mapped in huge pages, one fault each on the worker, though the
// allocator's headers between its pieces were written first.
TEST(HeapAhead, TheGrownHeapIsMappedInHugePagesWhereTheSystemOffersThem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap per thread";
#else
    if (!HugePagesOffered()) GTEST_SKIP() << "this system makes no huge pages on request";
    long huge = -1;
    std::thread([&] {
        HeapAhead heap(Bytes);
        heap.Release();
        std::vector<std::unique_ptr<char[]>> taken;
        for (std::size_t made = 0; made < Bytes / 8; made += Small)
            taken.emplace_back(new char[Small]);
        huge = HugeKilobytesAround(taken.back().get());
    }).join();
    EXPECT_GE(huge, static_cast<long>(Bytes / 1024));
#endif
}
