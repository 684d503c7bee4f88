// Memory handed out ahead on a worker: the thread that then writes it takes (almost) no page
// faults, and what the memory held is still there.
#include "platform/memory/PagesAhead.h"

#include "support/ThreadFaults.h"

#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <thread>
#include <vector>

using canterel::test::ThreadFaults;
using namespace canterel::platform::memory;

namespace {

constexpr std::size_t Page = 4096;
constexpr std::size_t Bytes = std::size_t(8) << 20;

// The faults this thread takes writing one byte of each page.
long FaultsWriting(unsigned char* bytes, std::size_t size) {
    const long before = ThreadFaults();
    for (std::size_t at = 0; at < size; at += Page)
        bytes[at] = static_cast<unsigned char>(at / Page);
    return ThreadFaults() - before;
}

// A mapping given back at the end of the test.
struct Mapping {
    void* start = MAP_FAILED;
    std::size_t size = 0;
    ~Mapping() {
        if (start != MAP_FAILED) munmap(start, size);
    }
    unsigned char* bytes() const { return static_cast<unsigned char*>(start); }
};

} // namespace

// Fresh memory and memory mapped from a file whose pages were never read: after Prepare and
// Wait this thread's writes cost it few faults (without: one a page, 2048 for 8 MiB), and the
// file's bytes are still in the memory.
TEST(PagesAhead, WritesAfterThePagesWereHandedOutCostTheThreadNoFaults) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QByteArray pattern(Bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i * 7 + i / 4096);
    ASSERT_EQ(file.write(pattern), pattern.size());
    ASSERT_TRUE(file.flush());

    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "a file's private mapping" : "fresh anonymous memory");
        Mapping mapping;
        mapping.size = Bytes;
        mapping.start = fromFile ? mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE,
                                        static_cast<int>(file.handle()), 0)
                                 : mmap(nullptr, Bytes, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapping.start, MAP_FAILED);
        {
            PagesAhead ahead;
            ahead.Prepare({{mapping.bytes() + 100, Bytes - 200}}); // pages partly asked for too
            ahead.Wait();
        }
        if (fromFile) {
            EXPECT_EQ(std::memcmp(mapping.bytes(), pattern.constData(), Bytes), 0);
        }
        EXPECT_LT(FaultsWriting(mapping.bytes(), Bytes), long(Bytes / Page / 20));
    }
}

namespace {

// A fresh anonymous mapping of `bytes` that starts on a huge page's bound.
struct HugeAlignedMapping {
    explicit HugeAlignedMapping(std::size_t bytes) : size(bytes) {
        constexpr std::size_t Huge = PagesAhead::HugePage;
        outer.size = bytes + Huge;
        outer.start = mmap(nullptr, outer.size, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (outer.start != MAP_FAILED)
            bytesAt = reinterpret_cast<unsigned char*>(
                (reinterpret_cast<std::uintptr_t>(outer.start) + Huge - 1) & ~(Huge - 1));
    }
    Mapping outer;
    std::size_t size;
    unsigned char* bytesAt = nullptr;
};

// How many of the mapping's pages are in memory.
std::size_t ResidentPages(const unsigned char* start, std::size_t bytes) {
    std::vector<unsigned char> in(bytes / Page);
    if (mincore(const_cast<unsigned char*>(start), bytes, in.data()) != 0) return 0;
    return std::size_t(std::count_if(in.begin(), in.end(), [](unsigned char p) { return p & 1; }));
}

} // namespace

// Pieces of a heap with the allocator's bytes between them: the run around them is only advised,
// and the worker reads and writes nothing but the pieces. Here what lies between the pieces is a
// page that cannot be read, so a touch of it ends the process; the pieces start and end inside
// their first and last pages, as a heap's do.
TEST(PagesAhead, TouchesNothingOfARunButItsPieces) {
    constexpr std::size_t Run = 2 * PagesAhead::HugePage;
    constexpr std::size_t Stride = 5 * Page; // four pages of a piece, then one of the allocator's
    HugeAlignedMapping mapping(Run);
    ASSERT_NE(mapping.bytesAt, nullptr);
    std::vector<PagesAhead::Range> pieces;
    for (std::size_t at = 0; at + Stride <= Run; at += Stride) {
        pieces.push_back({mapping.bytesAt + at + 100, 4 * Page - 200});
        ASSERT_EQ(mprotect(mapping.bytesAt + at + 4 * Page, Page, PROT_NONE), 0);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PagesAhead ahead;
            ahead.Prepare(pieces, {{mapping.bytesAt, Run}});
            ahead.Wait();
            long faults = 0;
            for (const PagesAhead::Range& piece : pieces)
                faults += FaultsWriting(const_cast<unsigned char*>(
                                            static_cast<const unsigned char*>(piece.start)),
                                        piece.bytes);
            std::exit(faults < long(pieces.size() * 4 / 20) ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "")
        << "a signal: the worker touched a byte between the pieces; 2: the pieces' pages were "
           "not handed out";
}

// Asked to stop midway, the worker leaves at its next page: far sooner than the rest of its work
// would take, and with pages it had not reached still not in memory.
TEST(PagesAhead, StopsMidwayWithinAFractionOfItsWork) {
    constexpr std::size_t Bytes = std::size_t(256) << 20;
    const auto timed = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    };
    std::chrono::steady_clock::duration whole;
    {
        HugeAlignedMapping mapping(Bytes);
        ASSERT_NE(mapping.bytesAt, nullptr);
        PagesAhead ahead;
        whole = timed([&] {
            ahead.Prepare({{mapping.bytesAt, Bytes}});
            ahead.Wait();
        });
    }
    HugeAlignedMapping mapping(Bytes);
    ASSERT_NE(mapping.bytesAt, nullptr);
    PagesAhead ahead;
    ahead.Prepare({{mapping.bytesAt, Bytes}});
    while (ResidentPages(mapping.bytesAt, Bytes) == 0)
        std::this_thread::yield(); // until the worker is at work
    const auto stopping = timed([&] { ahead.Stop(); });
    EXPECT_LT(ResidentPages(mapping.bytesAt, Bytes), Bytes / Page);
    EXPECT_LT(stopping * 5, whole) << "whole work "
                                   << std::chrono::duration<double, std::milli>(whole).count()
                                   << " ms, stop "
                                   << std::chrono::duration<double, std::milli>(stopping).count()
                                   << " ms";
}
