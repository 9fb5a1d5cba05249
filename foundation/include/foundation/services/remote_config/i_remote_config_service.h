#pragma once
// The remote-configuration facade as its readers see it, and the value holder it hands out.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "async/task.h"

namespace Services::RemoteConfig {

// One untyped value (a JSON token from the configuration service, a text, an integer, or nothing)
// read through four views that never fail: a value a view cannot convert reads as "", false, 0, 0.
class ParameterVariant {
  public:
    using Json = nlohmann::ordered_json;

    ParameterVariant() = default;  // no value
    explicit ParameterVariant(Json value) : _value(std::move(value)) {}
    explicit ParameterVariant(std::string text) : _value(std::move(text)) {}
    explicit ParameterVariant(const char* text) : _value(std::string(text)) {}
    explicit ParameterVariant(std::int64_t number) : _value(number) {}

    bool HasValue() const { return !_value.is_null(); }
    const Json& Value() const { return _value; }

    // Text as it is; a number as its plain decimal text; a list or record as its JSON text.
    std::string StringValue() const {
        if (_value.is_null()) return {};
        if (_value.is_string()) return _value.get<std::string>();
        return _value.dump();
    }

    // A text converts when it reads true or false in any letter case; a number is true when not 0.
    bool BoolValue() const {
        if (_value.is_boolean()) return _value.get<bool>();
        if (_value.is_number()) return _value.get<double>() != 0;
        if (_value.is_string()) {
            std::string text = Lower(Trimmed(_value.get_ref<const std::string&>()));
            return text == "true";
        }
        return false;
    }

    // Integer texts convert; texts and numbers with a fraction do not.
    std::int64_t LongValue() const {
        if (_value.is_number_integer()) {
            if (_value.is_number_unsigned() &&
                _value.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return 0;
            return _value.get<std::int64_t>();
        }
        if (_value.is_number_float()) {
            double number = _value.get<double>();
            bool whole = std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9.2e18;
            return whole ? static_cast<std::int64_t>(number) : 0;
        }
        if (_value.is_boolean()) return _value.get<bool>() ? 1 : 0;
        if (_value.is_string()) return Parse<std::int64_t>(_value.get_ref<const std::string&>());
        return 0;
    }

    double DoubleValue() const {
        if (_value.is_number()) return _value.get<double>();
        if (_value.is_boolean()) return _value.get<bool>() ? 1 : 0;
        if (_value.is_string()) return Parse<double>(_value.get_ref<const std::string&>());
        return 0;
    }

  private:
    static std::string Trimmed(const std::string& text) {
        auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    template <class T>
    static T Parse(const std::string& raw) {
        std::string text = Trimmed(raw);
        const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
        const char* end = text.data() + text.size();
        T number{};
        auto [stop, error] = std::from_chars(begin, end, number);
        return error == std::errc() && stop == end && begin != end ? number : T{};
    }

    Json _value;
};

class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;

    // Completes at the first frame update at which the facade is ready (a later frame at the earliest).
    virtual Async::Task<> InitializationAwaiter() = 0;
    virtual Async::Task<> Bootstrap() = 0;
    // Throws "You have to bootstrap RemoteConfig first" before Bootstrap has finished.
    virtual ParameterVariant GetValue(const std::string& key) = 0;
    virtual bool HasValue(const std::string& key) = 0;

    // The text of GetValue(key) parsed as JSON into T. Parse errors reach the caller; an empty text
    // gives an empty T for everything but numbers. (Implementations that override GetValue bring
    // this one back into their scope with `using IRemoteConfigService::GetValue;`.)
    template <class T>
    T GetValue(const std::string& key) {
        std::string text = GetValue(key).StringValue();
        if constexpr (!std::is_arithmetic_v<T>) {
            if (text.empty()) return T{};
        }
        return ParameterVariant::Json::parse(text).template get<T>();
    }
};

}  // namespace Services::RemoteConfig
