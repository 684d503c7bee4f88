#pragma once

#include "platform/memory/PagesAhead.h"

#include <cstddef>
#include <vector>

namespace canterel::platform::memory {

// For a thread about to make many small allocations in fresh memory, where each 4 KiB page
// first touched costs it a page fault (~12 us on a virtual machine: 8 MB cost 25 ms): the
// thread's heap is grown by `bytes` at once, mapped in huge pages on a worker (PagesAhead) while
// the thread does other work, and then given back to that heap for its own allocations to
// take. Made, released and ended on the thread whose heap it grows.
class HeapAhead {
public:
    explicit HeapAhead(std::size_t bytes);
    HeapAhead(const HeapAhead&) = delete;
    HeapAhead& operator=(const HeapAhead&) = delete;
    // Gives back what is left: the heap's unused top then returns to the system.
    ~HeapAhead();

    // Waits for the worker and gives the mapped memory to the thread's heap. The pieces around
    // it are kept until the end: the thread's allocations take the mapped memory first, and the
    // allocator does not return the free top to the system at once.
    void Release();

private:
    std::vector<void*> given_; // mapped ahead, given to the heap at Release()
    std::vector<void*> kept_;  // until the end
    PagesAhead pages_;
};

} // namespace canterel::platform::memory
