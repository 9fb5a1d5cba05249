#pragma once
// The four sources of the device properties: environment, device identifiers, IP geolocation
// and locale.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads_analytics/quillo/device_platform.h"
#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "ads_analytics/quillo/storage.h"
#include "async/task.h"

namespace QuilloSdk::Core {

class EnvironmentPropsProvider {
  public:
    static constexpr std::string_view DeviceTypePhone = "phone";
    static constexpr std::string_view DeviceTypeTablet = "tablet";
    // Android's tablet line: a shorter side of at least 600 density-independent pixels.
    static constexpr double kTabletSmallestWidthDp = 600;

    explicit EnvironmentPropsProvider(const DevicePlatform& platform) : _platform(platform) {}

    void CollectProps();

    // By the shorter side in density-independent pixels (px * 160 / dpi), the rule Android's
    // own layouts use; an unknown density (0 or less) counts as a phone.
    static std::string_view CollectDeviceType(int width, int height, float dpi);

    const std::string& AppVersion() const { return _appVersion; }
    const std::string& DeviceType() const { return _deviceType; }
    const std::string& DeviceVendor() const { return _deviceVendor; }
    const std::string& OS() const { return _os; }
    const std::string& OSVersion() const { return _osVersion; }

  private:
    const DevicePlatform& _platform;
    std::string _appVersion;
    std::string _deviceType;
    std::string _deviceVendor;
    std::string _os;
    std::string _osVersion;
};

class DeviceIdsPropsProvider {
  public:
    static constexpr std::string_view StoragePrefix = "DP_IDS";
    static constexpr std::string_view kIdfa = "IDFA";
    static constexpr std::string_view kIdfq = "IDFQ";

    DeviceIdsPropsProvider(const DevicePlatform& platform, Utils::Storage& storage)
        : _platform(platform), _storage(storage) {}

    // Nothing to await: every step is synchronous.
    void CollectProps();
    // Tries the platform again while the identifier is empty; a failure is one log line.
    void CollectIdfa();
    static std::string GetStorageKey(std::string_view key);
    // 16 bytes from the system's random source as a lower-case 8-4-4-4-12 GUID text.
    static std::string NewInstallId();

    const std::string& Idfa();
    const std::string& Idfv() const { return _idfv; }
    const std::string& Idfq() const { return _idfq; }

  private:
    const DevicePlatform& _platform;
    Utils::Storage& _storage;
    std::string _idfa;
    std::string _idfv;
    std::string _idfq;
};

class GeoPropsProvider : public std::enable_shared_from_this<GeoPropsProvider> {
  public:
    static constexpr std::chrono::milliseconds kLookupTimeout{5'000};
    static constexpr std::size_t kMaxCityBytes = 100;

    explicit GeoPropsProvider(std::string endpoint);

    // Never fails: a lookup that fails is logged and leaves both values none. The provider must
    // be held by a shared_ptr; it stays alive while its lookup runs.
    Async::Task<> CollectProps();

    const std::optional<std::string>& Country() const { return _country; }
    const std::optional<std::string>& City() const { return _city; }

    // Only two capital letters are a country code; a city is a short text without control
    // characters. Anything else from the server is dropped.
    static std::optional<std::string> AcceptCountryCode(const Json::Value& value);
    static std::optional<std::string> AcceptCity(const Json::Value& value);

  private:
    std::optional<std::string> _country;
    std::optional<std::string> _city;
    JsonWebRequestWrapper _requestWrapper;
};

class LocalePropsProvider {
  public:
    explicit LocalePropsProvider(const DevicePlatform& platform) : _platform(platform) {}

    void CollectProps();

    const std::string& LocaleCode() const { return _localeCode; }
    const std::string& CountryCode() const { return _countryCode; }

  private:
    const DevicePlatform& _platform;
    std::string _localeCode;
    std::string _countryCode;
};

}  // namespace QuilloSdk::Core
