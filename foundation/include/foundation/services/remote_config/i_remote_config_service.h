#pragma once
// The remote-configuration facade as its readers see it.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "async/task.h"
#include "foundation/services/remote_config/parameter_variant.h"
#include "json/checked_get.h"
#include "json/exceptions.h"
#include "json/value.h"

namespace Services::RemoteConfig {

namespace Detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace Detail

class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;

    // Completes at the first frame update at which the facade is ready (a later frame at the earliest).
    virtual Async::Task<> InitializationAwaiter() = 0;
    virtual Async::Task<> Bootstrap() = 0;
    // Throws "You have to bootstrap RemoteConfig first" before Bootstrap has finished.
    virtual ParameterVariant GetValue(const std::string& key) = 0;
    // Whether the configuration fetched from the service holds the key (never the defaults).
    virtual bool HasValue(const std::string& key) = 0;

    // The text of GetValue(key) read as plain JSON (no embedded type names) into T through
    // nlohmann's conversions: the from_json of T and of its members. T = std::optional<U> gives
    // none for an empty text or JSON null. Otherwise an empty text gives T{} for everything but
    // numbers and booleans. A text that is not JSON throws Json::ParseException (one past the
    // parse limits Json::LimitException); JSON that does not fit T throws
    // Json::TypeMismatchException naming the key. (Implementations that override
    // GetValue bring this one back into their scope with `using IRemoteConfigService::GetValue;`.)
    template <class T>
    T GetValue(const std::string& key) {
        std::string text = GetValue(key).StringValue();
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::optional<bool>>) {
            if (auto word = ReadBoolWord(text)) return *word;
        }
        if constexpr (Detail::IsOptional<T>::value) {
            if (text.empty()) return std::nullopt;
            ::Json::Value json = ::Json::Parse(text);
            if (json.is_null()) return std::nullopt;
            return Convert<typename T::value_type>(key, json);
        } else {
            if constexpr (!std::is_arithmetic_v<T>) {
                if (text.empty()) return T{};
            }
            return Convert<T>(key, ::Json::Parse(text));
        }
    }

  private:
    // "true" or "false" in any letter case, blanks around allowed; none for any other text.
    static std::optional<bool> ReadBoolWord(std::string_view text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return std::nullopt;
        text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        auto is = [text](std::string_view word) {
            return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            });
        };
        if (is("true")) return true;
        if (is("false")) return false;
        return std::nullopt;
    }

    template <class T>
    static T Convert(const std::string& key, const ::Json::Value& json) {
        try {
            return ::Json::GetChecked<T>(json);
        } catch (const nlohmann::json::exception& error) {
            throw ::Json::TypeMismatchException("The remote value \"" + key +
                                                "\" does not fit the requested type: " + error.what());
        } catch (const ::Json::TypeMismatchException& error) {
            throw ::Json::TypeMismatchException("The remote value \"" + key +
                                                "\" does not fit the requested type: " + error.what());
        }
    }
};

}  // namespace Services::RemoteConfig
