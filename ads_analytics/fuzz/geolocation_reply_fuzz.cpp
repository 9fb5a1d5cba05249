// Reads outside text as a geolocation reply, as the device properties take it: a country code
// that is kept is two capital letters, a city kept is short and free of control characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads_analytics/quillo/props_providers.h"
#include "json/exceptions.h"
#include "json/value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json::Value reply;
    try {
        reply = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Json::JsonException&) {
        return 0;
    }
    if (!reply.is_object()) return 0;
    using QuilloSdk::Core::GeoPropsProvider;
    if (const auto country = GeoPropsProvider::AcceptCountryCode(reply.value("countryCode", Json::Value()))) {
        if (country->size() != 2) std::abort();
        for (char c : *country)
            if (c < 'A' || c > 'Z') std::abort();
    }
    if (const auto city = GeoPropsProvider::AcceptCity(reply.value("city", Json::Value()))) {
        if (city->size() > GeoPropsProvider::kMaxCityBytes) std::abort();
        for (char c : *city)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    }
    return 0;
}
