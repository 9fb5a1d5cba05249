#pragma once
// One value of an analytics parameter or user property, and the parameter map. Maps are shared
// and mutable on purpose: the hub adds its entries to the caller's own map, and an event held
// back keeps the very map it was given. Its JSON form is in analytics_value_json.h, so that the
// interfaces that pass values around do not pull the JSON library into their users.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/ordered_dictionary.h"

namespace Zorbin::Analytics {

class AnalyticsValue {
  public:
    using Storage =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

    AnalyticsValue() = default;  // null
    AnalyticsValue(std::nullptr_t) {}
    AnalyticsValue(bool value) : _value(value) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) AnalyticsValue(T value) {
        if constexpr (sizeof(T) < sizeof(std::int64_t) && std::is_signed_v<T>)
            _value = static_cast<std::int32_t>(value);
        else
            _value = static_cast<std::int64_t>(value);
    }
    AnalyticsValue(float value) : _value(value) {}
    AnalyticsValue(double value) : _value(value) {}
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticsValue(const char* value) : _value(std::string(value)) {}

    const Storage& Value() const { return _value; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }

    // The value's own text: a boolean as "True" or "False", numbers in their shortest
    // round-trip form, a text as it is, null as "".
    std::string ToText() const;

    bool operator==(const AnalyticsValue&) const = default;

  private:
    Storage _value;
};

// Entries in the order their keys were first added.
using AnalyticsParameters = Json::OrderedDictionary<std::string, AnalyticsValue>;
using AnalyticsParametersPtr = std::shared_ptr<AnalyticsParameters>;

AnalyticsParametersPtr MakeParameters(std::initializer_list<std::pair<std::string, AnalyticsValue>> entries);

}  // namespace Zorbin::Analytics
