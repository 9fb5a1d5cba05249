/*
 * Drives timers frame by frame through a tick manager, on a virtual loop with a wall clock set by
 * the test. A timer made from seconds adds up scaled frame deltas cut to whole milliseconds, while
 * one made from a date measures against the wall clock. Both announce their expiry in a tick, not
 * at the moment the time runs out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "di/tick_manager.h"
#include "engine/datetime.h"
#include "engine/exceptions.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "engine/wall_clock.h"
#include "foundation/utils/timer.h"

using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;
using Utils::Timer;

namespace {
class TimerTest : public ::testing::Test {
  protected:
    TimerTest() {
        // The clock starts at 10:00 universal time, which is 13:00 local time, so results do not
        // depend on the machine's date or zone.
        Engine::WallClock::SetForTests(DateTime(2026, 12, 27, 10, 0, 0, 0, DateTimeKind::Utc),
                                       TimeSpan::FromHours(3));
        loop.RunFrame();  // the first frame has no delta
    }
    // Start alone does not move a timer: it has to be in the tick manager to receive frames. The
    // count is shared by the timers a test starts here.
    std::shared_ptr<Timer> Started(std::shared_ptr<Timer> timer) {
        timer->AddOnTimeIsUpListener([this] { ++expired; });
        ticks.Add(timer);
        timer->Start();
        return timer;
    }
    Engine::Testing::VirtualLoop loop;
    Di::TickManager ticks{loop.Loop()};
    int expired = 0;
};
}  // namespace

TEST_F(TimerTest, DurationCountsTruncatedScaledFrameDeltas) {
    auto timer = Started(std::make_shared<Timer>(1));
    std::vector<float> progress;
    timer->AddOnProgressListener([&](float p) { progress.push_back(p); });
    loop.RunFrames(62);  // 62 × 16 ms = 992 ms at 60 frames per second
    EXPECT_EQ(expired, 0);
    // The remaining 8 ms round up to a whole second; frame 63 brings the sum to 1008 ms and ends
    // the timer.
    EXPECT_EQ(timer->TimeLeft(), 1);
    loop.RunFrame();
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(timer->IsRunning());
    // Progress is the share of time left: 1 - 0.016 after one frame, and held at 0 at the end
    // despite the 8 ms overshoot.
    EXPECT_FLOAT_EQ(progress.front(), 0.984f);
    EXPECT_FLOAT_EQ(progress.back(), 0.0f);
    Engine::Time::SetTimeScale(0);
    timer->Reset();
    timer->Start();
    loop.RunFrames(100);
    EXPECT_EQ(timer->TimeLeft(), 1);  // scaled time stands still
}

TEST_F(TimerTest, ZeroSecondsAndPastDatesExpireOnTheFirstTick) {
    auto zero = Started(std::make_shared<Timer>(0));
    auto past = Started(std::make_shared<Timer>(DateTime::Now().AddMinutes(-5)));
    loop.RunFrame();
    EXPECT_EQ(expired, 2);
    EXPECT_EQ(past->TimeLeft(), 0);
}

TEST_F(TimerTest, DateCountdownFollowsTheClockWhileNoFramesRun) {
    // Ends at 10:00:10 universal time, given as local time (offset +3).
    auto timer = Started(std::make_shared<Timer>(DateTime(2026, 12, 27, 13, 0, 10, 0, DateTimeKind::Local)));
    EXPECT_EQ(timer->TimeLeft(), 10);
    loop.RunFrames(60);
    // Truncated deltas would add up to 960 ms, leave 9.04 s and show 10.
    EXPECT_EQ(timer->TimeLeft(), 9);                        // by the clock, not by 60 truncated deltas
    Engine::WallClock::Advance(TimeSpan::FromSeconds(30));  // the app slept
    EXPECT_EQ(expired, 0);
    loop.RunFrame();
    EXPECT_EQ(expired, 1);
}

TEST_F(TimerTest, UnstartedOrStoppedTimersKeepTheirTimeAndResetDoesNotRestart) {
    auto timer = std::make_shared<Timer>(5);
    ticks.Add(timer);
    int stops = 0;
    timer->AddOnStopListener([&] { ++stops; });
    loop.RunFrames(600);
    EXPECT_EQ(timer->TimeLeft(), 5);
    timer->Start();
    loop.RunFrames(30);
    // Stop is silent by default and with true. With false it notifies, even when the timer has
    // already stopped.
    timer->Stop();
    timer->Stop(true);
    EXPECT_EQ(stops, 0);
    timer->Stop(false);
    EXPECT_EQ(stops, 1);
    loop.RunFrames(600);
    EXPECT_EQ(timer->TimeLeft(), 5);  // 4.52 s left, rounded up
    timer->Start();
    // 400 × 16 ms = 6.4 s, more than the 4.52 s from which Start continues.
    loop.RunFrames(400);
    EXPECT_FALSE(timer->IsRunning());
    timer->Reset();
    EXPECT_EQ(timer->TimeLeft(), 5);
    EXPECT_FALSE(timer->IsRunning());
}

TEST(TimerTimeLeft, RoundsUpToWholeSeconds) {
    struct Case {
        int seconds;
        int expected;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{2'147'483, 2'147'483}}) {
        EXPECT_EQ(Timer(c.seconds).TimeLeft(), c.expected);
    }
    // The limit matches milliseconds in a signed 32-bit integer: 2,147,483,000 fits below
    // 2,147,483,647, but 2,147,484,000 does not.
    EXPECT_THROW(Timer(2'147'484), System::ArgumentOutOfRangeException);
}
