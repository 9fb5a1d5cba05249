// What the service SDK reads from outside: the geolocation reply and the stored records it reads
// back (queued items, data sets). Refusing is fine; crashing or accepting a bad country is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads_analytics/quillo/props_providers.h"
#include "ads_analytics/quillo/serializable_data_set.h"
#include "ads_analytics/trovix/trovix_data.h"
#include "json/value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json::Value reply;
    try {
        Json::Limits limits;
        limits.MaxTextSize = QuilloSdk::Core::JsonWebRequestWrapper::DefaultMaxResponseBytes;
        reply = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    } catch (const Json::JsonException&) {
        return 0;
    }
    using QuilloSdk::Core::GeoPropsProvider;
    if (reply.is_object()) {
        if (auto country = GeoPropsProvider::AcceptCountryCode(reply.value("countryCode", Json::Value()))) {
            if (country->size() != 2 || (*country)[0] < 'A' || (*country)[0] > 'Z' || (*country)[1] < 'A' ||
                (*country)[1] > 'Z')
                std::abort();
        }
        (void)GeoPropsProvider::AcceptCity(reply.value("city", Json::Value()));
        for (const auto& [key, record] : reply.items()) {
            (void)QuilloSdk::Trovix::EventData::FromJson(record);
            (void)QuilloSdk::Trovix::UserPropData::FromJson(record);
        }
    }
    (void)QuilloSdk::Core::SerializableDataSet::FromRecord(reply).ToRecord();
    return 0;
}
