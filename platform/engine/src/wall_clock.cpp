/*
 * Gives the current time from the system clock or, once a test has set it, from one shared test
 * clock: a base moment plus the unscaled loop time since then plus whatever Advance added. UtcNow
 * picks the source and Now converts its result. Call SetForTests before Advance, since setting
 * clears the advance; Reset returns to the system clock.
 */
#include "engine/wall_clock.h"

#include <chrono>
#include <ctime>

#include "engine/time.h"

namespace Engine::WallClock {

namespace {
struct TestClock {
    bool active = false;
    System::DateTime base;
    double loopTimeAtSet = 0;
    System::TimeSpan advanced;
    std::optional<System::TimeSpan> offset;
};
TestClock g_test;

System::DateTime RealUtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Ticks are 100 ns long, so 1.5 s after the epoch counts as 15,000,000.
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now);
    return System::DateTime(System::DateTime::UnixEpochTicks + ticks.count(), System::DateTimeKind::Utc);
}
}  // namespace

System::DateTime UtcNow() {
    if (!g_test.active) return RealUtcNow();
    double elapsed = Time::UnscaledTimeAsDouble() - g_test.loopTimeAtSet;
    return g_test.base + System::TimeSpan::FromSeconds(elapsed) + g_test.advanced;
}

System::DateTime Now() {
    return UtcNow().ToLocalTime();
}

System::TimeSpan LocalOffsetAt(const System::DateTime& utc) {
    if (g_test.active && g_test.offset) return *g_test.offset;
    std::int64_t ms =
        (utc.Ticks() - System::DateTime::UnixEpochTicks) / System::TimeSpan::TicksPerMillisecond;
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    // The offset is the one in force at that moment, so daylight saving counts: two hours east
    // gives tm_gmtoff 7200. A failed conversion yields zero.
    if (!localtime_r(&seconds, &local)) return {};
    return System::TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

void SetForTests(System::DateTime utc, std::optional<System::TimeSpan> localOffset) {
    g_test.active = true;
    g_test.base = System::DateTime(utc.Ticks(), System::DateTimeKind::Utc);
    g_test.loopTimeAtSet = Time::UnscaledTimeAsDouble();
    g_test.advanced = {};
    g_test.offset = localOffset;
}

void Advance(System::TimeSpan span) {
    g_test.advanced = g_test.advanced + span;
}

void Reset() {
    g_test = TestClock{};
}

bool IsSetForTests() {
    return g_test.active;
}

}  // namespace Engine::WallClock
