#pragma once
// What the async tests share: a fixture with a fake loop and a recording unobserved handler, and a
// guard that counts its destructions.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "async/async.h"
#include "fake_loop.h"

namespace Async::Testing {

// Counts destructions, so that a test can tell a coroutine frame was destroyed.
class Guard {
  public:
    explicit Guard(int& destroyed) : _destroyed(&destroyed) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++*_destroyed; }

  private:
    int* _destroyed;
};

inline std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

// Where the loop is: which frame and phase code ran in.
struct Moment {
    std::int64_t frame = 0;
    PlayerLoopTiming phase = PlayerLoopTiming::Input;
    bool operator==(const Moment&) const = default;
};

class AsyncTest : public ::testing::Test {
  protected:
    AsyncTest() {
        SetUnobservedExceptionHandler([this](std::exception_ptr e) { unobserved.push_back(MessageOf(e)); });
        loop.onPhase = [this](PlayerLoopTiming phase) { now = {loop.FrameCount(), phase}; };
    }
    ~AsyncTest() override {
        Scheduler::Reset();
        MainThread::Drain();
        SetUnobservedExceptionHandler(nullptr);
    }

    FakeLoop loop;
    Moment now;  // the phase of the current frame
    std::vector<std::string> unobserved;
};

}  // namespace Async::Testing
