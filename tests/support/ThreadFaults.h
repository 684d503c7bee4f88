#pragma once

#include <sys/resource.h>

namespace canterel::test {

// The page faults the calling thread has taken so far.
inline long ThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

} // namespace canterel::test
