#pragma once
// The remote-configuration facade as its readers see it.
#include <optional>
#include <string>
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
