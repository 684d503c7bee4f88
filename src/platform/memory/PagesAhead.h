#pragma once

#include <cstddef>
#include <future>
#include <vector>

namespace canterel::platform::memory {

// Memory a thread touches for the first time costs it a page fault for every 4 KiB page: a
// window's full-HD backing store holds some 2000 of them, which made the first paint of a large
// window cost its thread 25-35 ms. This has the system hand such pages out on a worker thread
// instead, in huge pages where it offers them, while the window's thread goes on with its work.
// The worker writes each page's first byte back as it stands, so what is in the memory stays;
// until Wait() returns nothing else may write it or give it back.
class PagesAhead {
public:
    // The size of the pages a range's whole aligned ones are asked to be mapped in.
    static constexpr std::size_t HugePage = std::size_t(2) << 20;

    PagesAhead() = default;
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;
    ~PagesAhead();

    struct Range {
        const void* start;
        std::size_t bytes;
    };

    // Maps the pages of [start, start + bytes) writable, on a worker; earlier requests still
    // running go on beside it.
    void Prepare(const void* start, std::size_t bytes) { Prepare({Range{start, bytes}}); }
    // The same for several ranges, one after another on one worker.
    void Prepare(std::vector<Range> ranges);
    // Until every page asked for is mapped.
    void Wait();

private:
    std::vector<std::future<void>> running_;
};

} // namespace canterel::platform::memory
