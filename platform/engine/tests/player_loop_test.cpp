/*
 * Drives a player loop on a virtual clock and checks the order of phases, changes to the systems
 * during a frame, and the scaled, unscaled and fixed-step times. Systems are lambdas that record
 * into locals of the test, which are read after the frames have run. Tests that need a delta run
 * one frame first, because the first frame has none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/player_loop.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"

using namespace Engine;

TEST(PlayerLoop, RunsPhasesInOrderAndSystemsByOrderThenInsertion) {
    Testing::VirtualLoop v;
    std::vector<std::string> calls;
    auto& loop = v.Loop();
    // The systems are added in another order than they must run in, so phase and order number
    // decide the result. The two at -5 tie and keep their insertion order.
    loop.AddSystem(LoopPhase::EndOfFrame, 0, [&] { calls.push_back("end"); });
    loop.AddSystem(LoopPhase::Update, 5, [&] { calls.push_back("update5"); });
    loop.AddSystem(LoopPhase::Update, -5, [&] { calls.push_back("update-5a"); });
    loop.AddSystem(LoopPhase::Update, -5, [&] { calls.push_back("update-5b"); });
    loop.AddSystem(LoopPhase::LateUpdate, 0, [&] { calls.push_back("late"); });
    loop.AddSystem(LoopPhase::Input, 0, [&] { calls.push_back("input"); });
    loop.AddSystem(LoopPhase::FixedUpdate, 0, [&] { calls.push_back("fixed"); });
    v.RunFrame();  // the first frame has no delta, so no physics step
    // Drops the first frame's calls, which lack "fixed", so that one complete frame is compared.
    calls.clear();
    v.RunFrame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "fixed", "update-5a", "update-5b", "update5", "late",
                                               "end"}));
}

TEST(PlayerLoop, SystemRemovedDuringPhaseDoesNotRunAndAddedRunsNextFrame) {
    Testing::VirtualLoop v;
    auto& loop = v.Loop();
    int second = 0, added = 0;
    // Captured by reference and filled in below, so the lambda sees the real id once a frame runs.
    PlayerLoop::SystemId secondId = 0;
    bool addOnce = true;
    loop.AddSystem(LoopPhase::Update, 0, [&] {
        // Runs before the system with order 1 and so takes it out within the same phase. The
        // second frame repeats the call with an id that is already gone, which must do no harm.
        loop.RemoveSystem(secondId);
        if (addOnce) {
            addOnce = false;
            loop.AddSystem(LoopPhase::Update, 0, [&] { ++added; });
        }
    });
    secondId = loop.AddSystem(LoopPhase::Update, 1, [&] { ++second; });
    v.RunFrame();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    v.RunFrame();
    EXPECT_EQ(added, 1);
}

TEST(PlayerLoop, TimeFollowsScaleAndClampsLongStalls) {
    Testing::VirtualLoop v;
    v.RunFrame(0.1);  // the first frame has no delta
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    v.RunFrame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    Time::SetTimeScale(0.5f);
    v.RunFrame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    // Scaled time is 0 + 0.1 + 0.05 = 0.15 and unscaled time 0 + 0.1 + 0.1 = 0.2; the first frame
    // adds to neither.
    EXPECT_NEAR(Time::TimeAsDouble(), 0.15, 1e-9);
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 0.2, 1e-9);
    Time::SetTimeScale(1);
    v.RunFrame(5.0);  // a stall: scaled time moves at most the maximum delta
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_THROW(Time::SetTimeScale(-1), System::ArgumentOutOfRangeException);
}

TEST(PlayerLoop, FixedStepsFollowScaledTime) {
    Testing::VirtualLoop v;
    int steps = 0;
    float stepDelta = 0;
    v.Loop().AddSystem(LoopPhase::FixedUpdate, 0, [&] {
        ++steps;
        // Inside a fixed step DeltaTime is the step length, 0.02, and not the frame's 0.01.
        stepDelta = Time::DeltaTime();
        EXPECT_TRUE(Time::InFixedTimeStep());
    });
    v.RunFrame();
    v.RunFrames(30, 0.01);  // 0.3 s → 15 steps of 0.02
    EXPECT_EQ(steps, 15);
    EXPECT_FLOAT_EQ(stepDelta, 0.02f);
    EXPECT_FALSE(Time::InFixedTimeStep());
    // At scale 0 frames still run but scaled time stands still, so no further step comes due.
    Time::SetTimeScale(0);
    v.RunFrames(30, 0.01);
    EXPECT_EQ(steps, 15);
}

TEST(PlayerLoop, RealtimeRunsWithTheClockEvenWithoutFrames) {
    Testing::VirtualLoop v;
    v.RunFrame(0.5);
    v.Clock().Advance(10);
    // Real time reads the clock itself, 0.5 + 10, while frame time stays 0 because the one frame
    // run was the first.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 10.5);
    EXPECT_DOUBLE_EQ(Time::TimeAsDouble(), 0.0);
}

TEST(PlayerLoop, RunStopsOnQuitRequest) {
    Testing::VirtualLoop v;
    int frames = 0;
    v.Loop().AddSystem(LoopPhase::Update, 0, [&] {
        v.Clock().Advance(0.01);
        // The quit request comes during the third frame, and Run returns without starting a
        // fourth.
        if (++frames == 3) v.Loop().RequestQuit();
    });
    v.Loop().Run(nullptr);
    EXPECT_EQ(frames, 3);
}
