/*
 * Converts between a tick count from 0001-01-01 and calendar fields, and between local and
 * universal time. A value holds its ticks and kind, plus the zone offset that ToLocalTime found
 * for it. Calendar fields are worked out from the ticks on demand through CivilFromDays, while the
 * calendar constructor goes the other way through DaysFromCivil. Current time and zone offsets
 * come from Engine::WallClock, whose offset lookup is keyed by universal time, so a local value
 * has to be converted before its offset can be asked for.
 */
#include "engine/datetime.h"

#include <cstdio>
#include <cstdlib>

#include "engine/exceptions.h"
#include "engine/wall_clock.h"

namespace System {

namespace {
// Days from 0001-01-01 to y-m-d (proleptic Gregorian), after H. Hinnant's days_from_civil.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // lets one month formula serve leap and common years alike. 2000-01-01 becomes year 1999 with
    // month index 10 and comes out as day 730119.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysFromEpoch1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return daysFromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// Inverse of DaysFromCivil. Day 0 gives z = 306, counted from 0000-03-01; that yields year 0 and
// mp = 10, which maps back to January 1 of year 1.
void CivilFromDays(std::int64_t days0001, int& y, int& m, int& d) {
    std::int64_t z = days0001 - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before the division by 365; otherwise the last days of a year late
    // in the era would fall into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    // The month is checked before DaysInMonth is called, so a bad month is reported with this
    // message and not that function's own.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw ArgumentOutOfRangeException(
            "Year, Month, and Day parameters describe an un-representable DateTime.");
    _ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             static_cast<std::int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::Now() {
    return Engine::WallClock::Now();
}
DateTime DateTime::UtcNow() {
    return Engine::WallClock::UtcNow();
}
DateTime DateTime::Today() {
    return Now().Date();
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t ms) {
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, is a Monday, and Sunday is 0, hence the added 1. Day 730119 (2000-01-01)
    // gives 730120 % 7 = 6, Saturday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

// An unspecified kind is treated as local here, whereas ToLocalTime treats it as universal.
DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    if (_offsetSeconds != NoOffset) {
        // Still a local time of the zone with that offset (not moved out of it by Add).
        const std::int64_t ticks = _ticks - _offsetSeconds * TimeSpan::TicksPerSecond;
        if (ticks >= 0 && ticks <= MaxTicks) {
            DateTime utc(ticks, DateTimeKind::Utc);
            // The remembered offset counts only if the zone still has it at the resulting instant.
            // It settles the hour that occurs twice when clocks go back, which the ticks alone
            // cannot.
            if (Engine::WallClock::LocalOffsetAt(utc).Ticks() == _offsetSeconds * TimeSpan::TicksPerSecond)
                return utc;
        }
    }
    // The offset of the local instant: look it up at the approximate universal time first.
    DateTime guess(_ticks, DateTimeKind::Utc);
    TimeSpan offset = Engine::WallClock::LocalOffsetAt(guess);
    DateTime utc(_ticks - offset.Ticks(), DateTimeKind::Utc);
    // The first lookup was off by the offset itself, so a zone change in between could give the
    // wrong one; the second lookup uses a much closer instant.
    offset = Engine::WallClock::LocalOffsetAt(utc);
    return DateTime(_ticks - offset.Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    const TimeSpan offset = Engine::WallClock::LocalOffsetAt(DateTime(_ticks, DateTimeKind::Utc));
    DateTime local(_ticks + offset.Ticks(), DateTimeKind::Local);
    // Zones' offsets are whole seconds; a test's fractional one is looked up again.
    if (offset.Ticks() % TimeSpan::TicksPerSecond == 0)
        local._offsetSeconds = static_cast<std::int32_t>(offset.Ticks() / TimeSpan::TicksPerSecond);
    return local;
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    std::int64_t ticks = ToUniversalTime().Ticks() - UnixEpochTicks;
    // Floor division, so instants before 1970 round toward the past.
    std::int64_t ms = ticks / TimeSpan::TicksPerMillisecond;
    // Division truncates toward zero: -15000 ticks give -1 with remainder -5000, and the step down
    // makes it -2.
    if (ticks % TimeSpan::TicksPerMillisecond < 0) --ms;
    return ms;
}

std::string DateTime::ToIsoString() const {
    int y, mo, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, mo, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, Hour(), Minute(), Second());
    std::string out = buf;
    // Below 10,000,000, so seven digits suffice. 5,000,000 prints as ".5000000" and is trimmed to
    // ".5"; a nonzero fraction guarantees that trimming stops before the point.
    int fraction = static_cast<int>(_ticks % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07d", fraction);
        std::string digits = buf;
        while (digits.back() == '0') digits.pop_back();
        out += digits;
    }
    if (_kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        TimeSpan offset = Engine::WallClock::LocalOffsetAt(ToUniversalTime());
        std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
        char sign = minutes < 0 ? '-' : '+';
        // The sign is taken beforehand, so -210 minutes print as "-03:30" without a second minus
        // in the minutes.
        minutes = std::llabs(minutes);
        std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", sign, static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
        out += buf;
    }
    return out;
}

}  // namespace System
