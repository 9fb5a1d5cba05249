/*
 * Parses ISO 8601 date-time text into a DateTime, moving a cursor once from left to right. Date
 * and time to the second are required; a fraction and a zone may follow. The zone decides the
 * kind: none gives Unspecified, Z gives Utc, and a numeric offset gives Local after conversion
 * through UTC. The two public functions share this parser and differ in reporting failure by an
 * empty result or by an exception.
 */
#include "json/iso_date_time.h"

#include <string>

#include "engine/exceptions.h"
#include "snippet.h"

namespace Json {

namespace {

// Reading position in a text it does not own. Peek yields a null character at the end, so digit
// tests and Take of an ordinary character simply fail there.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at == _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_at;
        return true;
    }
    bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }
    // Has no check of its own: call it after IsDigit has returned true.
    int Digit() { return _text[_at++] - '0'; }
    // Exactly `count` digits.
    std::optional<int> Number(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!IsDigit()) return std::nullopt;
            value = value * 10 + Digit();
        }
        return value;
    }

  private:
    std::string_view _text;
    std::size_t _at = 0;
};

std::optional<System::DateTime> Parse(std::string_view text) {
    using System::TimeSpan;
    Cursor in(text);
    auto year = in.Number(4);
    if (!year || !in.Take('-')) return std::nullopt;
    auto month = in.Number(2);
    if (!month || !in.Take('-')) return std::nullopt;
    auto day = in.Number(2);
    if (!day || !in.Take('T')) return std::nullopt;
    auto hour = in.Number(2);
    if (!hour || !in.Take(':')) return std::nullopt;
    auto minute = in.Number(2);
    if (!minute || !in.Take(':')) return std::nullopt;
    auto second = in.Number(2);
    if (!second) return std::nullopt;
    // The order matters: the month is known to lie in 1 to 12 before DaysInMonth is called with
    // it. A second of 60 is refused.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > System::DateTime::DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;

    std::int64_t fraction = 0;
    if (in.Take('.')) {
        if (!in.IsDigit()) return std::nullopt;
        int digits = 0;
        bool roundUp = false;
        while (in.IsDigit()) {
            const int digit = in.Digit();
            // Seven digits are kept, one unit being a tick. The eighth decides the rounding and
            // later ones are read but ignored.
            if (digits < 7)
                fraction = fraction * 10 + digit;
            else if (digits == 7)
                roundUp = digit >= 5;
            ++digits;
        }
        // Scales short fractions to ticks: .5 becomes 5000000. Rounding .99999995 up gives
        // 10000000, a full second, which carries over correctly because the fraction is added to
        // the tick count further down.
        for (; digits < 7; ++digits) fraction *= 10;
        if (roundUp) ++fraction;
    }

    auto kind = System::DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    if (in.Take('Z')) {
        kind = System::DateTimeKind::Utc;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        const bool negative = in.Peek() == '-';
        in.Take(in.Peek());
        auto offsetHours = in.Number(2);
        if (!offsetHours) return std::nullopt;
        int offsetMinutes = 0;
        // The minutes may be left out or follow with or without a colon, so +02, +0200 and +02:00
        // are equal.
        if (!in.AtEnd()) {
            in.Take(':');
            auto minutes = in.Number(2);
            if (!minutes) return std::nullopt;
            offsetMinutes = *minutes;
        }
        // The total counts, so 14:00 is accepted and 14:01 is not.
        if (offsetMinutes > 59 || *offsetHours * 60 + offsetMinutes > 14 * 60) return std::nullopt;
        offsetTicks = (*offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute) *
                      (negative ? -1 : 1);
        kind = System::DateTimeKind::Local;
    }
    if (!in.AtEnd()) return std::nullopt;

    const std::int64_t ticks =
        System::DateTime(*year, *month, *day, *hour, *minute, *second).Ticks() + fraction;
    if (kind != System::DateTimeKind::Local) {
        // Rounding up the fraction in the last second of the range can pass the maximum.
        if (ticks > System::DateTime::MaxTicks) return std::nullopt;
        return System::DateTime(ticks, kind);
    }
    // Local time minus offset is UTC: 00:30 at +02:00 is 22:30 on the day before. Near either end
    // of the range this can leave it, hence the test before constructing.
    const std::int64_t utcTicks = ticks - offsetTicks;
    if (utcTicks < 0 || utcTicks > System::DateTime::MaxTicks) return std::nullopt;
    try {
        return System::DateTime(utcTicks, System::DateTimeKind::Utc).ToLocalTime();
    } catch (const System::ArgumentOutOfRangeException&) {
        return std::nullopt;  // the local time of that instant is out of range
    }
}

}  // namespace

std::optional<System::DateTime> TryParseIsoDateTime(std::string_view text) {
    return Parse(text);
}

System::DateTime ParseIsoDateTime(std::string_view text) {
    if (auto value = Parse(text)) return *value;
    throw System::FormatException("String '" + Detail::Snippet(text) +
                                  "' was not recognized as a valid DateTime.");
}

}  // namespace Json
