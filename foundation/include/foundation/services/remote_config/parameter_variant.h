#pragma once
// One remote-configuration value: a JSON token from the configuration service, a text (a local
// default), the integer 0, or nothing. Its four views never fail: a value a view cannot convert
// reads as "", false, 0 and 0.
#include <cstdint>
#include <string>
#include <utility>

#include "json/value.h"

namespace Services::RemoteConfig {

class ParameterVariant {
  public:
    using Json = ::Json::Value;

    ParameterVariant() = default;  // no value
    explicit ParameterVariant(Json value) : _value(std::move(value)) {}
    explicit ParameterVariant(std::string text) : _value(std::move(text)) {}
    explicit ParameterVariant(const char* text) : _value(std::string(text)) {}
    explicit ParameterVariant(std::int64_t number) : _value(number) {}

    bool HasValue() const { return !_value.is_null(); }
    const Json& Value() const { return _value; }

    // A text as it is; a boolean as "True" or "False"; a number as its shortest decimal text; a
    // list or record as its compact JSON text; nothing (or JSON null) as "".
    std::string StringValue() const;
    // A boolean as itself; a number is true when not 0; a text that reads "true" or "false" in
    // any letter case, blanks around allowed.
    bool BoolValue() const;
    // An integer as itself; a fraction rounded to the nearest integer, ties to even; a text that
    // reads as an integer; a boolean as 1 or 0. Out of range gives 0.
    std::int64_t LongValue() const;
    // A number; a text that reads as a number; a boolean as 1 or 0.
    double DoubleValue() const;

  private:
    Json _value;
};

}  // namespace Services::RemoteConfig
