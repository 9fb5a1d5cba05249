/*
 * Gathers device, environment, locale and geo values and lays them out as one JSON object.
 * Initialize fills the local providers at once and returns the geo lookup as a task;
 * GetPropsDictionary may be called before that task ends, with the geo fields still null.
 */
#include "ads_analytics/quillo/device_props.h"

#include <utility>

namespace QuilloSdk::Core {

DeviceProps::DeviceProps(DevicePlatform platform, Utils::Storage& storage, std::string geoEndpoint)
    : _platform(std::move(platform)),
      _environment(_platform),
      _device(_platform, storage),
      _geo(std::make_shared<GeoPropsProvider>(std::move(geoEndpoint))),
      _locale(_platform) {}

Async::Task<> DeviceProps::Initialize() {
    _environment.CollectProps();
    _locale.CollectProps();
    _device.CollectProps();
    // The lookup holds its provider; this object is not touched after the wait.
    return _geo->CollectProps();
}

// Asks the getter on each call, so an identifier that arrives late is picked up. Without a getter
// the result is empty.
std::string DeviceProps::GetAFID() const {
    if (!_appsFlyerIdGetter) return {};
    return _appsFlyerIdGetter();
}

Json::Value DeviceProps::GetPropsDictionary() {
    // An absent value becomes JSON null, which keeps the key in the object and stays distinct from
    // an empty string.
    auto optional = [](const std::optional<std::string>& value) {
        return value ? Json::Value(*value) : Json::Value();
    };
    Json::Value props = Json::Value::object();
    props["app_version"] = GetAppVersion();
    props["device_type"] = GetDeviceType();
    props["device_vendor"] = GetDeviceVendor();
    props["os"] = GetOS();
    props["os_version"] = GetOSVersion();
    props["idfa"] = GetIDFA();
    props["idfv"] = GetIDFV();
    props["idfq"] = GetIDFQ();
    props["afid"] = GetAFID();
    props["device_country"] = GetDeviceCountryCode();
    props["device_locale"] = GetDeviceLocaleCode();
    props["geo_city"] = optional(GetCity());
    props["geo_country"] = optional(GetCountry());
    return props;
}

}  // namespace QuilloSdk::Core
