/*
 * Converts JSON numbers to C++ numbers and back with range checks, and holds the depth limits and
 * error reports that reads and writes share. A guard object raises the depth count in its context
 * and throws once the limit is reached. The readers hand a bad value to Fail, FailKind or
 * FailType; these add the current path and throw, so a reader does not go on after such a call.
 * WriteDouble and ReadDouble agree on three strings for the values that JSON numbers cannot hold.
 */
#include "json/detail/contexts.h"

#include <cxxabi.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "json/detail/type_info.h"
#include "snippet.h"

namespace Json::Detail {

// The test comes before the increment, and a constructor that throws gets no destructor call, so a
// refused guard leaves the count as it was. With MaxDepth 64 the 64th nested guard passes and the
// 65th throws.
WriteContext::DepthGuard::DepthGuard(WriteContext& context) : _context(context) {
    if (context._depth >= context._limits.MaxDepth)
        throw SerializationException("Value nests deeper than " + std::to_string(context._limits.MaxDepth) +
                                     " levels (a reference cycle?)");
    ++context._depth;
}

ReadContext::DepthGuard::DepthGuard(ReadContext& context) : _context(context) {
    if (context._depth >= context._limits.MaxDepth)
        throw LimitException("JSON value nests deeper than " + std::to_string(context._limits.MaxDepth) +
                             " levels (at " + context.Path() + ")");
    ++context._depth;
}

namespace {
// Decides between the dotted and the quoted form in Path. '$' counts as a letter, so "$type" is
// shown as .$type, while "2x" starts with a digit and is shown in brackets; so is an empty name.
bool IsIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}
}  // namespace

// Member "items", index 3 and member "a b" give $.items[3]["a b"]. The text is built on request,
// so a read that succeeds does not pay for it.
std::string ReadContext::Path() const {
    std::string path = "$";
    for (const Segment& segment : _path) {
        if (segment.IsIndex) {
            path += '[' + std::to_string(segment.Index) + ']';
        } else if (IsIdentifier(segment.Name)) {
            path += '.';
            path += segment.Name;
        } else {
            path += "[\"" + Snippet(segment.Name, 40) + "\"]";
        }
    }
    return path;
}

void ReadContext::Fail(const std::string& problem) const {
    throw TypeMismatchException(problem + " (at " + Path() + ")");
}

void ReadContext::FailKind(std::string_view typeName, const Value& found) const {
    Fail("Cannot read '" + std::string(typeName) + "' from a JSON " + KindName(found));
}

// Tells a name that is not registered from one that is registered but wrong in this place. A name
// containing '[' gets the second message even when neither lookup finds it.
void ReadContext::FailType(std::string_view found, std::string_view expected) const {
    const bool known = FindClass(found) != nullptr || FindEnum(found) != nullptr;
    if (!known && found.find('[') == std::string_view::npos)
        Fail("Unknown type '" + Snippet(found, 200) + "' where '" + std::string(expected) + "' is expected");
    Fail("Type '" + Snippet(found, 200) + "' does not fit '" + std::string(expected) + "'");
}

namespace {
std::string NumberText(const Value& in) {
    return Dump(in);
}

// A float read as an integer must be integral and within [min, maxExclusive).
void CheckIntegralFloat(const Value& in, ReadContext& context, std::string_view typeName, double min,
                        double maxExclusive) {
    // NaN differs from itself and so fails the first test. An infinity equals its own truncation
    // and is caught by the range test instead.
    const double d = in.get<double>();
    if (d != std::trunc(d))
        context.Fail("Value " + NumberText(in) + " is not an integer of '" + std::string(typeName) + "'");
    if (d < min || d >= maxExclusive)
        context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
}
}  // namespace

std::int64_t ReadSigned(const Value& in, ReadContext& context, std::string_view typeName, std::int64_t min,
                        std::int64_t max) {
    std::int64_t value = 0;
    // The library's is_number_integer is also true for unsigned values, so these must be excluded
    // here to reach the branch below.
    if (in.is_number_integer() && !in.is_number_unsigned()) {
        value = in.get<std::int64_t>();
    } else if (in.is_number_unsigned()) {
        const std::uint64_t u = in.get<std::uint64_t>();
        // Compared as unsigned before the cast, since a value above the signed range would
        // otherwise turn negative and could pass the final test. This needs a max that is not
        // negative. With max 127, the value 200 stops here.
        if (u > static_cast<std::uint64_t>(max))
            context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
        value = static_cast<std::int64_t>(u);
    } else if (in.is_number_float()) {
        // Both bounds are powers of two that a double holds exactly. The largest 64-bit integer is
        // not, which is why the upper bound is exclusive. Passing this makes the cast below well
        // defined; 1e2 reads as 100 and 1.5 is refused.
        CheckIntegralFloat(in, context, typeName, -9223372036854775808.0, 9223372036854775808.0);
        value = static_cast<std::int64_t>(in.get<double>());
    } else {
        context.FailKind(typeName, in);
    }
    // Narrows to the caller's own range; negative integers and floats have not been compared with
    // it before this point.
    if (value < min || value > max)
        context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
    return value;
}

std::uint64_t ReadUnsigned(const Value& in, ReadContext& context, std::string_view typeName,
                           std::uint64_t max) {
    std::uint64_t value = 0;
    // Tested first because is_number_integer would accept unsigned values too and read them as
    // signed.
    if (in.is_number_unsigned()) {
        value = in.get<std::uint64_t>();
    } else if (in.is_number_integer()) {
        const std::int64_t i = in.get<std::int64_t>();
        if (i < 0)
            context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
        value = static_cast<std::uint64_t>(i);
    } else if (in.is_number_float()) {
        CheckIntegralFloat(in, context, typeName, 0.0, 18446744073709551616.0);
        value = static_cast<std::uint64_t>(in.get<double>());
    } else {
        context.FailKind(typeName, in);
    }
    if (value > max)
        context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
    return value;
}

double ReadDouble(const Value& in, ReadContext& context, std::string_view typeName) {
    if (in.is_number()) return in.get<double>();
    // Accepts just the spellings that WriteDouble produces, with exact case. Other strings fall
    // through to FailKind, which throws, so the function needs no return at its end.
    if (in.is_string()) {
        const auto& text = in.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    context.FailKind(typeName, in);
}

float ReadSingle(const Value& in, ReadContext& context, std::string_view typeName) {
    // Halfway between the largest float and the next power of two: from there on a double rounds
    // to infinity. The largest float's shortest text ("3.4028235e+38") reads as a double above it.
    constexpr double roundsToInfinity = 0x1.ffffffp+127;
    const double d = ReadDouble(in, context, typeName);
    // An infinity read from its string form skips this test and stays infinite, whereas a finite
    // 3.5e38 is refused rather than silently becoming infinity.
    if (std::isfinite(d) && std::fabs(d) >= roundsToInfinity)
        context.Fail("Value " + NumberText(in) + " is out of range for '" + std::string(typeName) + "'");
    return static_cast<float>(d);
}

Value WriteDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// Widening 0.1f directly would give 0.10000000149011612. Going through the float's shortest text
// gives the double 0.1, which prints briefly and narrows back to the same float in ReadSingle.
Value WriteSingle(float value) {
    if (!std::isfinite(value)) return WriteDouble(value);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double nearest = 0;
    std::from_chars(buffer, written.ptr, nearest);
    return nearest;
}

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. If it fails, the
    // raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string DisplayName(const std::type_info& type) {
    if (const ClassInfo* info = FindClass(std::type_index(type))) return info->Name;
    if (const EnumInfo* info = FindEnum(std::type_index(type))) return info->Name;
    return Demangle(type.name());
}

}  // namespace Json::Detail
