#pragma once
// Tween tests run on a virtual player loop: each Step is one frame of the given length.
#include <gtest/gtest.h>

#include "engine/testing/virtual_loop.h"
#include "engine/time.h"

class TweenTest : public ::testing::Test {
  protected:
    // The loop's first frame has no delta; run it so that every Step advances time. Frames of any
    // length count in full (the loop would clamp scaled deltas to a third of a second).
    TweenTest() {
        _loop.Loop().State().maximumDeltaTime = 1000;
        _loop.RunFrame(0);
    }

    void Step(double seconds) { _loop.RunFrame(seconds); }
    void Steps(int count, double seconds) { _loop.RunFrames(count, seconds); }
    void SetTimeScale(float scale) { Engine::Time::SetTimeScale(scale); }
    Engine::Testing::VirtualLoop& Loop() { return _loop; }

  private:
    Engine::Testing::VirtualLoop _loop;
};
