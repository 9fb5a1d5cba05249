#pragma once
// The SDK's picture of the device and the install, gathered once by Quillo::Initialize.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/quillo/props_providers.h"
#include "json/value.h"

namespace QuilloSdk::Core {

class DeviceProps {
  public:
    using AppsFlyerIdGetter = std::function<std::string()>;

    DeviceProps(DevicePlatform platform, Utils::Storage& storage, std::string geoEndpoint);

    // Environment and locale at once, then the identifiers, then the geolocation lookup (the only
    // step that waits, and never fails).
    Async::Task<> Initialize();

    void SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) { _appsFlyerIdGetter = std::move(getter); }

    const std::string& GetAppVersion() const { return _environment.AppVersion(); }
    const std::string& GetDeviceType() const { return _environment.DeviceType(); }
    const std::string& GetDeviceVendor() const { return _environment.DeviceVendor(); }
    const std::string& GetOS() const { return _environment.OS(); }
    const std::string& GetOSVersion() const { return _environment.OSVersion(); }
    // Asks the platform again first while empty.
    const std::string& GetIDFA() { return _device.Idfa(); }
    const std::string& GetIDFV() const { return _device.Idfv(); }
    const std::string& GetIDFQ() const { return _device.Idfq(); }
    // "" without a getter; a getter that throws makes this throw.
    std::string GetAFID() const;
    const std::optional<std::string>& GetCountry() const { return _geo->Country(); }
    const std::optional<std::string>& GetCity() const { return _geo->City(); }
    const std::string& GetDeviceCountryCode() const { return _locale.CountryCode(); }
    const std::string& GetDeviceLocaleCode() const { return _locale.LocaleCode(); }

    // "app_version", "device_type", "device_vendor", "os", "os_version", "idfa", "idfv", "idfq",
    // "afid", "device_country", "device_locale", "geo_city", "geo_country" (null when unknown).
    Json::Value GetPropsDictionary();

  private:
    DevicePlatform _platform;
    AppsFlyerIdGetter _appsFlyerIdGetter;
    EnvironmentPropsProvider _environment;
    DeviceIdsPropsProvider _device;
    // Shared with its lookup in flight.
    std::shared_ptr<GeoPropsProvider> _geo;
    LocalePropsProvider _locale;
};

}  // namespace QuilloSdk::Core
