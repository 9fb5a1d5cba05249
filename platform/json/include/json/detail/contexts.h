#pragma once
// State of one typed write or read: the depth bound and, for reads, the path of the value being
// read, so that every error names where it happened.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "json/value.h"

namespace Json::Detail {

class WriteContext {
  public:
    explicit WriteContext(const Limits& limits) : _limits(limits) {}

    // One level of nesting for the lifetime of the guard; throws SerializationException past
    // the depth limit (which is also how a reference cycle ends).
    class DepthGuard {
      public:
        explicit DepthGuard(WriteContext& context);
        ~DepthGuard() { --_context._depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

      private:
        WriteContext& _context;
    };

  private:
    Limits _limits;
    std::size_t _depth = 0;
};

class ReadContext {
  public:
    explicit ReadContext(const Limits& limits) : _limits(limits) {}

    // Throws LimitException past the depth limit.
    class DepthGuard {
      public:
        explicit DepthGuard(ReadContext& context);
        ~DepthGuard() { --_context._depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

      private:
        ReadContext& _context;
    };

    // A member name or an element index on the path for the lifetime of the scope. The name
    // must outlive the scope.
    class PathScope {
      public:
        PathScope(ReadContext& context, std::string_view member) : _context(context) {
            context._path.push_back({member, 0, false});
        }
        PathScope(ReadContext& context, std::size_t index) : _context(context) {
            context._path.push_back({{}, index, true});
        }
        ~PathScope() { _context._path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

      private:
        ReadContext& _context;
    };

    // "$.Item.rewards[2].type"
    std::string Path() const;

    // TypeMismatchException with the path appended.
    [[noreturn]] void Fail(const std::string& problem) const;
    // "Cannot read 'T' from a JSON string".
    [[noreturn]] void FailKind(std::string_view typeName, const Value& found) const;
    // A "$type" that is not `expected` (unknown, or naming another type).
    [[noreturn]] void FailType(std::string_view found, std::string_view expected) const;

  private:
    struct Segment {
        std::string_view Name;
        std::size_t Index;
        bool IsIndex;
    };
    Limits _limits;
    std::size_t _depth = 0;
    std::vector<Segment> _path;
};

// Numbers: integers from JSON integers or integral floats, within [min, max]; floats from any
// number or the texts "NaN", "Infinity" and "-Infinity", which is how non-finite ones are written.
std::int64_t ReadSigned(const Value& in, ReadContext& context, std::string_view typeName, std::int64_t min,
                        std::int64_t max);
std::uint64_t ReadUnsigned(const Value& in, ReadContext& context, std::string_view typeName,
                           std::uint64_t max);
double ReadDouble(const Value& in, ReadContext& context, std::string_view typeName);
float ReadSingle(const Value& in, ReadContext& context, std::string_view typeName);
Value WriteDouble(double value);
// The double nearest to the float's shortest decimal form, so that 0.1f is written as 0.1.
Value WriteSingle(float value);

// The type's registered name, or its C++ name when it has none; for messages.
std::string DisplayName(const std::type_info& type);
std::string Demangle(const char* name);

}  // namespace Json::Detail
