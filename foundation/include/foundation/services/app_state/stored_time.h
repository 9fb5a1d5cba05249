#pragma once
// Moments kept in the preferences store as Unix milliseconds. A stored number may be damaged, so
// reading one keeps it within the calendar, with a day to spare for the local offset.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/datetime.h"

namespace Services::StoredTime {

// The universal time of `ms`, clamped into the calendar.
System::DateTime FromUnixMilliseconds(std::int64_t ms);
// None for a text that is not a whole number within the calendar.
std::optional<System::DateTime> ParseUnixMilliseconds(std::string_view text);

}  // namespace Services::StoredTime
