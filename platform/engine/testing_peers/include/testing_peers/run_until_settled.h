#pragma once
// Stepping a virtual loop while real loopback traffic completes.
#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>

#include "async/task.h"
#include "engine/testing/virtual_loop.h"

namespace Engine::Testing {

// Steps frames until `condition` holds. Loopback peers and worker threads answer in real time,
// however fast the frames go, so the safety bound is generous real time rather than a frame count:
// a frame drawn by a software rasteriser on a machine busy with a parallel test run can take a
// tenth of a second, and a start-up takes hundreds of frames.
inline void RunUntilSettled(VirtualLoop& loop, const std::function<bool()>& condition,
                            std::chrono::seconds safety = std::chrono::seconds(90)) {
    auto deadline = std::chrono::steady_clock::now() + safety;
    loop.RunUntil(
        [&] {
            if (condition()) return true;
            std::this_thread::yield();
            return std::chrono::steady_clock::now() > deadline;
        },
        std::numeric_limits<int>::max());
    if (!condition()) throw std::runtime_error("The network did not settle within the safety bound");
}

template <class T>
T AwaitResult(VirtualLoop& loop, const Async::Task<T>& task) {
    RunUntilSettled(loop, [&] { return task.IsCompleted(); });
    return task.GetResult();
}

}  // namespace Engine::Testing
