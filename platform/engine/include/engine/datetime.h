#pragma once
// Date-times with 100-ns ticks since 0001-01-01 and a kind, and time spans; the calendar is the
// proleptic Gregorian one.
#include <climits>
#include <compare>
#include <cstdint>
#include <string>

namespace System {

class TimeSpan {
  public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    static constexpr TimeSpan FromMilliseconds(double ms) {
        return TimeSpan(static_cast<std::int64_t>(ms * TicksPerMillisecond));
    }
    static constexpr TimeSpan FromSeconds(double s) {
        return TimeSpan(static_cast<std::int64_t>(s * TicksPerSecond));
    }
    static constexpr TimeSpan FromMinutes(double m) {
        return TimeSpan(static_cast<std::int64_t>(m * TicksPerMinute));
    }
    static constexpr TimeSpan FromHours(double h) {
        return TimeSpan(static_cast<std::int64_t>(h * TicksPerHour));
    }
    static constexpr TimeSpan FromDays(double d) {
        return TimeSpan(static_cast<std::int64_t>(d * TicksPerDay));
    }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    std::int64_t _ticks = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
  public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // Ticks of 1970-01-01T00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws ArgumentOutOfRangeException outside 0001-01-01 … 9999-12-31.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock (Engine::WallClock), so tests can set the date.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static DateTime FromUnixTimeMilliseconds(std::int64_t ms);  // UTC
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Local is the wall clock's local offset at that instant; Unspecified counts as local for
    // ToUniversalTime and as universal for ToLocalTime, as the common .NET rule has it. A local
    // time made by ToLocalTime keeps the offset it was made with (through Add too), so a time in
    // the hour repeated when clocks go back converts back to its own instant.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    std::int64_t ToUnixTimeMilliseconds() const;  // of the universal instant

    DateTime Add(TimeSpan span) const {
        DateTime sum(_ticks + span.Ticks(), _kind);
        sum._offsetSeconds = _offsetSeconds;
        return sum;
    }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }

    // Plain tick arithmetic and comparison, kinds ignored (as the platform does).
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    // "yyyy-MM-ddTHH:mm:ss" with up to seven fractional digits (trailing zeros dropped) and the
    // zone of the kind: "Z" for Utc, the local offset "+hh:mm" for Local, none for Unspecified.
    std::string ToIsoString() const;

  private:
    static constexpr std::int32_t NoOffset = INT32_MIN;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
    std::int32_t _offsetSeconds = NoOffset;  // of a local time made from an instant
};

}  // namespace System
