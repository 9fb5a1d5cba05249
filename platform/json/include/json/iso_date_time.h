#pragma once
// Reading date-times in their ISO 8601 text form (writing is System::DateTime::ToIsoString).
#include <optional>
#include <string_view>

#include "engine/datetime.h"

namespace Json {

// "yyyy-MM-ddTHH:mm:ss", an optional fraction (digits past the seventh are rounded) and an
// optional zone. The zone gives the kind: "Z" → Utc; an offset ("+hh:mm", "+hhmm", "+hh") →
// Local, converted to the local time of the same instant; none → Unspecified.
// Throws System::FormatException for any other text or a date-time out of range.
System::DateTime ParseIsoDateTime(std::string_view text);
std::optional<System::DateTime> TryParseIsoDateTime(std::string_view text);

}  // namespace Json
