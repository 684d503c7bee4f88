// Memory handed out ahead on a worker: the thread that then writes it takes (almost) no page
// faults, and what the memory held is still there.
#include "platform/memory/PagesAhead.h"

#include "support/ThreadFaults.h"

#include <QTemporaryFile>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>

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
