/*
 * Collects the separate groups of device properties: environment, identifiers, location and
 * locale. Each CollectProps stores its results in the provider's fields for later reading. Values
 * from the platform functions fall back to empty ones when a function is not set, and the geo
 * lookup checks what the server sent before keeping it.
 */
#include "ads_analytics/quillo/props_providers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "engine/secure_random.h"
#include "engine/storage/app_info.h"
#include "engine/ui/screen.h"

namespace QuilloSdk::Core {

void EnvironmentPropsProvider::CollectProps() {
    _appVersion = Engine::AppInfo::Current().Version();
    _deviceType = std::string(
        CollectDeviceType(Engine::Screen::Width(), Engine::Screen::Height(), Engine::Screen::Dpi()));
    _deviceVendor = _platform.manufacturer ? _platform.manufacturer() : std::string();
    // The platform the maker's services know this app by.
    _os = "android";
    _osVersion = _platform.osRelease ? _platform.osRelease() : std::string();
}

// Converts the shorter side to density-independent units, so rotation does not change the result:
// 1080 x 2400 at 420 dpi gives 1080 * 160 / 420, about 411. A zero, negative, NaN or infinite dpi
// counts as a phone.
std::string_view EnvironmentPropsProvider::CollectDeviceType(int width, int height, float dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return DeviceTypePhone;
    const double shorterDp = std::min(width, height) * 160.0 / dpi;
    return shorterDp >= kTabletSmallestWidthDp ? DeviceTypeTablet : DeviceTypePhone;
}

std::string DeviceIdsPropsProvider::GetStorageKey(std::string_view key) {
    return std::string(StoragePrefix) + "/" + std::string(key);
}

// Groups 32 hex digits as 8-4-4-4-12, the layout of a UUID, without setting version bits.
std::string DeviceIdsPropsProvider::NewInstallId() {
    const std::string hex = Engine::SecureRandom::HexToken(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

void DeviceIdsPropsProvider::CollectProps() {
    _idfv = _platform.deviceUniqueIdentifier ? _platform.deviceUniqueIdentifier() : std::string();
    _idfq = _storage.GetString(GetStorageKey(kIdfq));
    // Stored as soon as it is made, so the next launch reads the same identifier.
    if (_idfq.empty()) {
        _idfq = NewInstallId();
        _storage.SetString(GetStorageKey(kIdfq), _idfq);
    }
    CollectIdfa();
}

// A stored value wins over the platform's. One obtained from the platform is kept in memory only,
// and an exception from the platform is logged and leaves the field empty.
void DeviceIdsPropsProvider::CollectIdfa() {
    _idfa = _storage.GetString(GetStorageKey(kIdfa));
    if (!_idfa.empty()) return;
    try {
        if (_platform.advertisingId) _idfa = _platform.advertisingId();
    } catch (const std::exception& error) {
        Engine::Debug::Log(error.what());
        _idfa.clear();
    }
}

// Asks again on each call while the identifier is empty, so one that becomes available later is
// still found.
const std::string& DeviceIdsPropsProvider::Idfa() {
    if (_idfa.empty()) CollectIdfa();
    return _idfa;
}

GeoPropsProvider::GeoPropsProvider(std::string endpoint) {
    _requestWrapper.SetBaseUrl(std::move(endpoint)).SetGetTimeout(kLookupTimeout);
}

// Takes exactly two capital ASCII letters: "DE" passes, while "de", "DEU" and non-strings give no
// value.
std::optional<std::string> GeoPropsProvider::AcceptCountryCode(const Json::Value& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return std::nullopt;
    return text;
}

// The limit counts bytes, not characters. Control characters are refused; the unsigned cast lets
// UTF-8 bytes from 0x80 up through, which a signed char would make negative and so below 0x20.
std::optional<std::string> GeoPropsProvider::AcceptCity(const Json::Value& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxCityBytes) return std::nullopt;
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return std::nullopt;
    return text;
}

Async::Task<> GeoPropsProvider::CollectProps() {
    // Keeps the provider alive until the reply has been stored.
    auto self = shared_from_this();
    try {
        Json::Value reply = co_await _requestWrapper.Get("");
        // A missing member reads as null, which the Accept functions turn into no value, so a bad
        // city does not discard a good country.
        auto member = [&](const char* name) { return reply.contains(name) ? reply[name] : Json::Value(); };
        _country = AcceptCountryCode(member("countryCode"));
        _city = AcceptCity(member("city"));
    } catch (const std::exception& error) {
        Engine::Debug::Log(error.what());
        // A failed lookup clears both values and ends the task normally, so initialization that
        // waits on it goes on.
        _country.reset();
        _city.reset();
    }
}

void LocalePropsProvider::CollectProps() {
    // Each value asks for the locale afresh, as the phone's resources are read.
    auto current = [this] { return _platform.locale ? _platform.locale() : Engine::Locale(); };
    _localeCode = current().TwoLetterISOLanguageName();
    // The unsigned parameter matters because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(_localeCode.begin(), _localeCode.end(), _localeCode.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _countryCode = current().Region();
}

}  // namespace QuilloSdk::Core
