#pragma once

#include <atomic>
#include <cstddef>
#include <future>
#include <vector>

namespace canterel::platform::memory {

// Memory a thread touches for the first time costs it a page fault for every 4 KiB page: a
// full-HD frame holds some 2000 of them, 25-35 ms of a window's thread. This has the system hand
// such pages out on a worker thread instead, in huge pages where it offers them, while the thread
// goes on with its work. The worker reads and writes only the bytes of the ranges it is given,
// each page's first byte written back as it stands, so what is in the memory stays. The memory is
// the caller's own, and until Wait() or Stop() returns nothing else writes it or gives it back:
// memory a library may let go at a moment the caller cannot follow is never handed to the worker.
class PagesAhead {
public:
    // The size of the pages a range's whole aligned ones are asked to be mapped in.
    static constexpr std::size_t HugePage = std::size_t(2) << 20;

    PagesAhead() = default;
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;
    // Stops the worker.
    ~PagesAhead();

    struct Range {
        const void* start;
        std::size_t bytes;
    };

    // Maps the pages of the ranges writable, one after another on a worker; earlier requests
    // still running go on beside it. Each of `hugeRuns` holds ranges that lie close together
    // (pieces of a heap, with the allocator's bytes between them): the whole huge pages inside it
    // are asked for first, with a request to the system that reads and writes none of its bytes.
    void Prepare(std::vector<Range> ranges, std::vector<Range> hugeRuns = {});
    // Until every page asked for is mapped.
    void Wait();
    // Has the worker leave the pages it has not reached yet, and waits for it: within a page of
    // its work, for memory that is about to go.
    void Stop();

private:
    std::vector<std::future<void>> running_;
    std::atomic<bool> stopping_{false};
};

} // namespace canterel::platform::memory
