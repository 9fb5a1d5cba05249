/*
 * Turns queued events and user properties into JSON records for storage and back. FromJson gives
 * nullopt for a record of the wrong shape instead of throwing, so stored data can be checked
 * before use.
 */
#include "ads_analytics/trovix/trovix_data.h"

namespace QuilloSdk::Trovix {

Json::Value EventData::ToJson() const {
    return Json::Value{{"Name", Name}, {"Params", Params}, {"Timestamp", Timestamp}};
}

std::optional<EventData> EventData::FromJson(const Json::Value& json) {
    if (!json.is_object()) return std::nullopt;
    auto name = json.find("Name");
    auto params = json.find("Params");
    auto timestamp = json.find("Timestamp");
    if (name == json.end() || !name->is_string() || timestamp == json.end() ||
        !timestamp->is_number_integer())
        return std::nullopt;
    // Params may be missing or null, and both read back as null; an array or a plain value rejects
    // the record.
    if (params != json.end() && !params->is_object() && !params->is_null()) return std::nullopt;
    return EventData{name->get<std::string>(), params == json.end() ? Json::Value() : *params,
                     timestamp->get<std::int64_t>()};
}

Json::Value UserPropData::ToJson() const {
    return Json::Value{{"Name", Name}, {"Value", Value}};
}

std::optional<UserPropData> UserPropData::FromJson(const Json::Value& json) {
    if (!json.is_object()) return std::nullopt;
    auto name = json.find("Name");
    if (name == json.end() || !name->is_string()) return std::nullopt;
    auto value = json.find("Value");
    // The value may be of any JSON kind, and a missing one becomes null.
    return UserPropData{name->get<std::string>(), value == json.end() ? Json::Value() : *value};
}

}  // namespace QuilloSdk::Trovix
