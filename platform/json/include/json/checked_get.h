#pragma once
// nlohmann's get<T> for values from outside, with integers that must fit: converting a JSON number
// out of an integer type's range is undefined for a float and wraps an integer.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/exceptions.h"
#include "json/value.h"

namespace Json {

template <class T>
T GetChecked(const Value& json);

namespace Detail {
template <class T>
struct CheckedGet {
    static T Get(const Value& json) { return json.get<T>(); }
};

// A fraction is cut toward zero, as get<T> does; a number out of range throws TypeMismatchException.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct CheckedGet<T> {
    static T Get(const Value& json) {
        bool fits = true;
        if (json.is_number_unsigned()) {
            fits = std::in_range<T>(json.get<std::uint64_t>());
        } else if (json.is_number_integer()) {
            fits = std::in_range<T>(json.get<std::int64_t>());
        } else if (json.is_number_float()) {
            const double whole = std::trunc(json.get<double>());
            const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);  // exclusive
            fits = std::isfinite(whole) && whole < end && whole >= (std::is_signed_v<T> ? -end : 0.0);
        }
        if (!fits)
            throw TypeMismatchException(
                "The number " + Dump(json) + " is out of range for a " +
                std::to_string(std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0)) +
                "-bit integer");
        return json.get<T>();
    }
};

template <class T>
struct CheckedGet<std::vector<T>> {
    static std::vector<T> Get(const Value& json) {
        if (!json.is_array()) return json.get<std::vector<T>>();  // nlohmann's error
        std::vector<T> values;
        values.reserve(json.size());
        for (const Value& item : json) values.push_back(GetChecked<T>(item));
        return values;
    }
};

template <class T>
struct CheckedGet<std::optional<T>> {
    static std::optional<T> Get(const Value& json) {
        if (json.is_null()) return std::nullopt;
        return GetChecked<T>(json);
    }
};
}  // namespace Detail

// Integers, also in lists and optionals, are range-checked; everything else is json.get<T>(), so
// a record's from_json must read its own integers through GetChecked.
template <class T>
T GetChecked(const Value& json) {
    return Detail::CheckedGet<T>::Get(json);
}

}  // namespace Json
