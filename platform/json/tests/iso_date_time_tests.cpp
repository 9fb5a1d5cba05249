/*
 * Tests reading and writing ISO 8601 date-times, comparing both the ticks and the kind of what is
 * read. Most tests use a fixture that pins the clock and a fixed offset of three hours, so that
 * expected texts do not depend on the machine. The last one uses real time zones instead, because
 * a fixed offset has no repeated hour.
 */
#include <gtest/gtest.h>

#include "engine/exceptions.h"
#include "engine/testing/scoped_time_zone.h"
#include "engine/wall_clock.h"
#include "json/iso_date_time.h"
#include "json/typed_serializer.h"

namespace {

using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;

class IsoDateTime : public ::testing::Test {
  protected:
    // The device is three hours east of UTC.
    void SetUp() override {
        // The expected "+03:00" texts and the converted local times below all rest on this offset.
        Engine::WallClock::SetForTests(DateTime(2024, 9, 13, 12, 0, 0, 0, DateTimeKind::Utc),
                                       TimeSpan::FromHours(3));
    }
    // The setting outlives the test object, so without the reset it would carry over into later
    // tests, such as the one that sets real zones.
    void TearDown() override { Engine::WallClock::Reset(); }

    // Gives 15:04:05 on a fixed day plus a fraction in ticks of 100 ns, so 1234567 ticks read as
    // .1234567 seconds.
    static DateTime At(DateTimeKind kind, std::int64_t fractionTicks) {
        return DateTime(2024, 9, 13, 15, 4, 5, 0, kind).Add(TimeSpan(fractionTicks));
    }
};

TEST_F(IsoDateTime, KindsAndFractionsRoundTrip) {
    // The kind decides the ending: an offset for Local, Z for Utc, nothing for Unspecified.
    // Trailing zeros are dropped, so 1200000 ticks are written as .12 and a zero fraction has no
    // point at all. The last two rows are the ends of the range.
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {At(DateTimeKind::Local, 1234567), "2024-09-13T15:04:05.1234567+03:00"},
        {At(DateTimeKind::Utc, 1234567), "2024-09-13T15:04:05.1234567Z"},
        {At(DateTimeKind::Unspecified, 1234567), "2024-09-13T15:04:05.1234567"},
        {At(DateTimeKind::Utc, 1200000), "2024-09-13T15:04:05.12Z"},
        {At(DateTimeKind::Utc, 1), "2024-09-13T15:04:05.0000001Z"},
        {At(DateTimeKind::Unspecified, 0), "2024-09-13T15:04:05"},
        {DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified), "0001-01-01T00:00:00"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        const DateTime parsed = Json::ParseIsoDateTime(c.text);
        EXPECT_EQ(parsed.Ticks(), c.value.Ticks()) << c.text;
        // Ticks alone would not show that an ending had been lost or misread.
        EXPECT_EQ(parsed.Kind(), c.value.Kind()) << c.text;
    }
}

TEST_F(IsoDateTime, OffsetsBecomeLocalTimeOfTheSameInstant) {
    // All five texts name 12:04:05 UTC, which is 15:04:05 on the device: 14:34:05 less 2:30 is
    // 12:04:05, plus three hours is 15:04:05. An offset of +00:00 still gives Local, unlike Z, and
    // offsets may lack the colon or the minutes.
    const struct {
        const char* text;
        DateTime local;
    } cases[] = {
        {"2024-09-13T12:04:05Z", At(DateTimeKind::Utc, 0)},  // not converted: stays universal
        {"2024-09-13T12:04:05+00:00", At(DateTimeKind::Local, 0)},
        {"2024-09-13T14:34:05+02:30", At(DateTimeKind::Local, 0)},
        {"2024-09-13T07:04:05-0500", At(DateTimeKind::Local, 0)},
        {"2024-09-13T13:04:05+01", At(DateTimeKind::Local, 0)},
    };
    for (const auto& c : cases) {
        const DateTime parsed = Json::ParseIsoDateTime(c.text);
        EXPECT_EQ(parsed.Kind(), c.local.Kind()) << c.text;
        // At builds 15:04:05 for every kind, so the Z row needs three hours taken off to reach the
        // 12:04:05 in its text.
        const std::int64_t expected = c.local.Kind() == DateTimeKind::Utc
                                          ? c.local.Ticks() - TimeSpan::FromHours(3).Ticks()
                                          : c.local.Ticks();
        EXPECT_EQ(parsed.Ticks(), expected) << c.text;
    }
}

TEST_F(IsoDateTime, DigitsPastTheSeventhAreRounded) {
    // The eighth digit decides: 4 is dropped, 5 rounds up, and .99999999 carries into the next
    // second, giving 15:04:06.
    EXPECT_EQ(Json::ParseIsoDateTime("2024-09-13T15:04:05.12345674Z").Ticks(),
              At(DateTimeKind::Utc, 1234567).Ticks());
    EXPECT_EQ(Json::ParseIsoDateTime("2024-09-13T15:04:05.12345675Z").Ticks(),
              At(DateTimeKind::Utc, 1234568).Ticks());
    EXPECT_EQ(Json::ParseIsoDateTime("2024-09-13T15:04:05.99999999Z").Ticks(),
              At(DateTimeKind::Utc, 0).AddSeconds(1).Ticks());
}

TEST_F(IsoDateTime, RejectsOtherText) {
    // Each text is a near miss: a missing part, a wrong separator, a field out of range or
    // something left over. The last two are well formed but leave the range: one falls before year
    // 1 once its offset is taken off, though it would fit again in device time, and the other
    // rounds up past the last tick.
    for (const char* text : {"", "2024-09-13", "2024-09-13 15:04:05", "2024-9-13T15:04:05",
                             "2024-02-30T00:00:00", "2024-13-01T00:00:00", "2024-09-13T24:00:00",
                             "2024-09-13T15:60:00", "2024-09-13T15:04:05.", "2024-09-13T15:04:05Zx",
                             "2024-09-13T15:04:05+15:00", "2024-09-13T15:04:05+03:", "0000-01-01T00:00:00",
                             "0001-01-01T00:00:00+01:00", "9999-12-31T23:59:59.99999999Z"}) {
        EXPECT_FALSE(Json::TryParseIsoDateTime(text).has_value()) << text;
        EXPECT_THROW(Json::ParseIsoDateTime(text), System::FormatException) << text;
    }
}

// When clocks go back, a local time happens twice and only the offset tells which: the one read
// is the instant the text names, and it is written back with the offset it was read with.
TEST(IsoDateTimeInAZone, OffsetsInTheRepeatedHourKeepTheirInstant) {
    // Each pair has the same clock reading under two offsets, and the instants lie an hour apart:
    // 01:30 at -04:00 is 05:30 UTC, at -05:00 it is 06:30 UTC.
    const struct {
        const char* zone;
        const char* text;
        const char* utc;
    } cases[] = {
        {"America/New_York", "2024-11-03T01:30:00-04:00", "2024-11-03T05:30:00Z"},
        {"America/New_York", "2024-11-03T01:30:00-05:00", "2024-11-03T06:30:00Z"},
        {"Europe/Berlin", "2024-10-27T02:30:00+02:00", "2024-10-27T00:30:00Z"},
        {"Europe/Berlin", "2024-10-27T02:30:00+01:00", "2024-10-27T01:30:00Z"},
    };
    const Json::TypedSerializer serializer;
    for (const auto& c : cases) {
        // Set before parsing and kept to the end of the pass, since the conversions and the
        // formatting below need the same zone.
        const Engine::Testing::ScopedTimeZone zone(c.zone);
        const DateTime parsed = Json::ParseIsoDateTime(c.text);
        EXPECT_EQ(parsed.Kind(), DateTimeKind::Local) << c.text;
        // Both rows of a pair have the same local time and kind, so the value must also carry
        // which of the two hours is meant; otherwise one row would fail here.
        EXPECT_EQ(parsed.ToUniversalTime().ToIsoString(), c.utc) << c.text;
        EXPECT_EQ(parsed.ToIsoString(), c.text);
        // The serializer reads and writes JSON, where a date is a quoted string.
        const std::string saved = '"' + std::string(c.text) + '"';
        EXPECT_EQ(serializer.ToText(serializer.FromText<DateTime>(saved)), saved);
    }
}

}  // namespace
