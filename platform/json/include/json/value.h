#pragma once
// The JSON document model (objects keep their member order), text output and a parse that
// bounds depth and size.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json/exceptions.h"

namespace Json {

using Value = nlohmann::ordered_json;

struct Limits {
    std::size_t MaxDepth = 64;                  // nested objects and arrays
    std::size_t MaxTextSize = 8 * 1024 * 1024;  // bytes
};

enum class Format { Compact, Indented };  // Indented: two spaces, "name": value

// Numbers in their shortest round-trip form (a float keeps a ".0" when it would read as an
// integer); strings as UTF-8 with invalid bytes replaced by U+FFFD; non-finite floats as null.
std::string Dump(const Value& value, Format format = Format::Compact);
void DumpTo(const Value& value, std::string& out, Format format = Format::Compact);

// Strict JSON (a leading byte order mark is skipped). Throws ParseException, naming line and
// column, for text that is not one JSON value, and LimitException past the limits. Integers are
// unsigned or signed 64-bit values where they fit, other numbers doubles. A member that occurs
// twice keeps its first place and its last value.
Value Parse(std::string_view text, const Limits& limits = {});

// The member `name` of an object: an exact match first, then one that differs in ASCII case
// only. Null when `object` is no object or has no such member.
const Value* FindMemberIgnoreCase(const Value& object, std::string_view name);
Value* FindMemberIgnoreCase(Value& object, std::string_view name);

// "null", "boolean", "number", "string", "array" or "object", for messages.
const char* KindName(const Value& value);

}  // namespace Json
