/*
 * Checks DateTime arithmetic, its ISO text and local conversion, and the WallClock that supplies
 * the current time. Tests that need a known "now" or offset create a VirtualLoop and then set the
 * wall clock, whose date advances with the loop's time.
 */
#include <gtest/gtest.h>

#include "engine/datetime.h"
#include "engine/exceptions.h"
#include "engine/testing/scoped_time_zone.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"

using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;

TEST(DateTime, CalendarFieldsRoundTripThroughTicks) {
    // The day of the week counts from Sunday as 0: 27 December 2026 is a Sunday and 1 January 1970
    // a Thursday, 4.
    struct Case {
        int y, mo, d, h, mi, s, ms;
        int dayOfWeek;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},       {1970, 1, 1, 0, 0, 0, 0, 4},       {2000, 2, 29, 23, 59, 59, 999, 2},
        {2024, 12, 31, 12, 0, 0, 0, 2}, {2026, 12, 27, 11, 30, 5, 250, 0}, {9999, 12, 31, 23, 59, 59, 999, 5},
    };
    for (const auto& c : cases) {
        DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        // Rebuilding from ticks alone shows that the fields are derived from the tick count.
        DateTime back(dt.Ticks(), DateTimeKind::Utc);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek) << c.y << "-" << c.mo << "-" << c.d;
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // 2023 is no leap year, so 29 February is refused, as is a negative tick count below.
    EXPECT_THROW(DateTime(2023, 2, 29), System::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), System::ArgumentOutOfRangeException);
}

TEST(DateTime, IsoTextCarriesFractionAndZoneOfItsKind) {
    Engine::Testing::VirtualLoop v;
    Engine::WallClock::SetForTests(DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                                   TimeSpan::FromHours(2));
    DateTime utc(2026, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIsoString(), "2026-03-04T05:06:07Z");
    // A tick is 100 ns, so 1234500 ticks are 0.12345 s. Trailing zeros are dropped, while a single
    // tick needs all seven digits. Unspecified times carry no zone suffix.
    EXPECT_EQ(DateTime(utc.Ticks() + 1234500, DateTimeKind::Utc).ToIsoString(), "2026-03-04T05:06:07.12345Z");
    EXPECT_EQ(DateTime(utc.Ticks() + 1, DateTimeKind::Unspecified).ToIsoString(),
              "2026-03-04T05:06:07.0000001");
    EXPECT_EQ(utc.ToLocalTime().ToIsoString(), "2026-03-04T07:06:07+02:00");
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
}

// When clocks go back, an hour of local times happens twice; a local time made from an instant
// converts back to that instant, west and east of Greenwich, and so does the local "now".
TEST(DateTime, LocalTimesInTheRepeatedHourConvertBackToTheirInstant) {
    // In New York 05:30 and 06:30 universal both read 01:30 on the clock, so the reading alone
    // cannot tell which instant was meant.
    const struct {
        const char* zone;
        DateTime clocksGoBack;  // universal
    } cases[] = {
        {"America/New_York", DateTime(2024, 11, 3, 6, 0, 0, 0, DateTimeKind::Utc)},
        {"Europe/Berlin", DateTime(2024, 10, 27, 1, 0, 0, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        const Engine::Testing::ScopedTimeZone zone(c.zone);
        // Covers two hours on both sides of the change, and so the whole repeated hour, from -60
        // to +60 minutes.
        for (int minutes = -120; minutes <= 120; minutes += 10) {
            const DateTime utc = c.clocksGoBack.AddMinutes(minutes);
            const DateTime local = utc.ToLocalTime();
            EXPECT_EQ(local.ToUniversalTime().ToIsoString(), utc.ToIsoString()) << c.zone;
            // Arithmetic on a local time must keep which of the two passes it belongs to. The
            // added second does not cross the change, because the change itself falls on a
            // ten-minute step.
            EXPECT_EQ(local.AddSeconds(1).ToUniversalTime().ToIsoString(), utc.AddSeconds(1).ToIsoString())
                << c.zone;
        }
        Engine::Testing::VirtualLoop v;
        // No fixed offset is given, since the zone has two offsets around this instant. The two
        // settings, 30 minutes before and after the change, show the same local clock reading.
        Engine::WallClock::SetForTests(c.clocksGoBack.AddMinutes(-30), std::nullopt);
        EXPECT_EQ(DateTime::Now().ToUniversalTime().ToIsoString(), DateTime::UtcNow().ToIsoString())
            << c.zone;
        Engine::WallClock::SetForTests(c.clocksGoBack.AddMinutes(30), std::nullopt);
        EXPECT_EQ(DateTime::Now().ToUniversalTime().ToIsoString(), DateTime::UtcNow().ToIsoString())
            << c.zone;
        // Ends the test date inside the loop body, before the virtual loop and then the zone go
        // out of scope.
        Engine::WallClock::Reset();
    }
}

TEST(WallClock, TestDateRunsWithLoopTimeAndAdvance) {
    Engine::Testing::VirtualLoop v;
    DateTime start(2026, 12, 27, 8, 0, 0, 0, DateTimeKind::Utc);
    Engine::WallClock::SetForTests(start, TimeSpan::FromHours(-5));
    // This first frame adds nothing to the date; the 60 frames of 0.5 s after it make up the
    // expected 30 seconds.
    v.RunFrame();
    v.RunFrames(60, 0.5);
    EXPECT_EQ(DateTime::UtcNow(), start + TimeSpan::FromSeconds(30));
    Engine::WallClock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(DateTime::UtcNow(), start + TimeSpan::FromSeconds(30) + TimeSpan::FromHours(1));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // 08:00:30 plus the hour is 09:00:30 universal, which at -5 hours is 04:00:30.
    EXPECT_EQ(DateTime::Now().Hour(), 4);
}
