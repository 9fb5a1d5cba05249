/*
 * Converts Unix milliseconds to DateTime within a range the type can hold. Numbers outside it are
 * clamped by one function and refused by the other, which also refuses text that is not wholly a
 * number.
 */
#include "foundation/services/app_state/stored_time.h"

#include <algorithm>
#include <charconv>

namespace Services::StoredTime {

namespace {
constexpr std::int64_t kTicksPerMs = System::TimeSpan::TicksPerMillisecond;
constexpr std::int64_t kDayMs = System::TimeSpan::TicksPerDay / kTicksPerMs;
// Both limits lie one day inside DateTime's range, so a later shift to local time, which is less
// than a day, stays within it.
constexpr std::int64_t kFirstMs = -System::DateTime::UnixEpochTicks / kTicksPerMs + kDayMs;
constexpr std::int64_t kLastMs =
    (System::DateTime::MaxTicks - System::DateTime::UnixEpochTicks) / kTicksPerMs - kDayMs;
}  // namespace

System::DateTime FromUnixMilliseconds(std::int64_t ms) {
    return System::DateTime::FromUnixTimeMilliseconds(std::clamp(ms, kFirstMs, kLastMs));
}

std::optional<System::DateTime> ParseUnixMilliseconds(std::string_view text) {
    std::int64_t ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The end check refuses trailing characters: "12x" parses 12 but stops before the x. Empty
    // text fails with an error code.
    if (error != std::errc() || end != text.data() + text.size() || ms < kFirstMs || ms > kLastMs)
        return std::nullopt;
    return System::DateTime::FromUnixTimeMilliseconds(ms);
}

}  // namespace Services::StoredTime
