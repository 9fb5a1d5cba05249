#pragma once
// The calling thread's CPU time: what the main thread spends, without its waits and without the
// work of other threads (the loopback peers, the rasteriser's).
#include <time.h>

namespace Bench {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace Bench
