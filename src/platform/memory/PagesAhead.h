#pragma once

#include <cstddef>
#include <future>
#include <vector>

namespace canterel::platform::memory {

// Memory a thread touches for the first time costs it a page fault for every 4 KiB page: a
// full-HD frame holds some 2000 of them, 25-35 ms of a window's thread. This has the system hand
// such pages out on a worker thread instead, in huge pages where it offers them, while the thread
// goes on with its work. The worker writes each page's first byte back as it stands, so what is in
// the memory stays. The memory is the caller's own, and until Wait() returns nothing else writes
// it or gives it back: memory a library may let go at a moment the caller cannot follow is never
// handed to the worker.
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

    // Maps the pages of the ranges writable, one after another on a worker; earlier requests
    // still running go on beside it.
    void Prepare(std::vector<Range> ranges);
    // Until every page asked for is mapped.
    void Wait();

private:
    std::vector<std::future<void>> running_;
};

} // namespace canterel::platform::memory
