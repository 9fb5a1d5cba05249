/*
 * Turns the bodies posted to the event collector into typed documents, or into nothing when any
 * part breaks the expected form. Both parsers take the same path: ParseObject gets a JSON object,
 * ReadIdentity fills the fields they share, and a loop checks and copies the items. One bad item
 * refuses the whole document, so callers never receive part of a batch. Event parameters and
 * property values are carried on as JSON text.
 */
#include "stand_ins/collector_documents.h"

#include <algorithm>
#include <cctype>

#include "json/value.h"

namespace StandIns::Collector {
namespace {

constexpr std::size_t kMaxNameBytes = 256;

// A missing member fails even when `nullable` is set; that flag only lets an explicit null
// through, as an empty text.
bool Text(const Json::Value& document, const char* name, std::string& out, bool nullable = false) {
    auto it = document.find(name);
    if (it == document.end()) return false;
    if (nullable && it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Stops at the first member that fails, leaving `identity` partly filled, so callers must drop it
// on false. Only "idfa" may be null.
bool ReadIdentity(const Json::Value& document, Identity& identity) {
    return Text(document, "platform", identity.platform) && Text(document, "idfa", identity.idfa, true) &&
           Text(document, "idfv", identity.idfv) && Text(document, "idfq", identity.idfq) &&
           Text(document, "appsflyer_uid", identity.appsflyerUid);
}

bool IsEventName(const std::string& name) {
    // The unsigned char parameter matters: std::isalnum is undefined for negative values, which
    // bytes above 127 can be as plain char. "level_up" passes, "level-up" does not.
    return !name.empty() && name.size() <= MaxEventNameBytes &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::optional<Json::Value> ParseObject(std::string_view body) {
    try {
        Json::Value document = Json::Parse(body);
        if (document.is_object()) return document;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<EventsDocument> ParseEventsDocument(std::string_view body) {
    auto document = ParseObject(body);
    if (!document) return std::nullopt;
    EventsDocument out;
    if (!ReadIdentity(*document, out.identity) || !Text(*document, "app_version", out.appVersion) ||
        !Text(*document, "os_version", out.osVersion))
        return std::nullopt;
    auto events = document->find("events");
    if (events == document->end() || !events->is_array() || events->size() > MaxItemsPerDocument)
        return std::nullopt;
    for (const auto& event : *events) {
        if (!event.is_object()) return std::nullopt;
        Event item;
        auto params = event.find("event_params");
        auto time = event.find("event_time_ms");
        // The order counts: each iterator is compared with end() before it is dereferenced.
        // "event_params" may be null but not absent.
        if (!Text(event, "event_name", item.name) || !IsEventName(item.name) || params == event.end() ||
            !(params->is_object() || params->is_null()) || time == event.end() || !time->is_number_integer())
            return std::nullopt;
        item.paramsJson = Json::Dump(*params);
        item.timeMs = time->get<std::int64_t>();
        out.events.push_back(std::move(item));
    }
    return out;
}

std::optional<UserPropsDocument> ParseUserPropsDocument(std::string_view body) {
    auto document = ParseObject(body);
    if (!document) return std::nullopt;
    UserPropsDocument out;
    if (!ReadIdentity(*document, out.identity)) return std::nullopt;
    auto properties = document->find("user_properties");
    if (properties == document->end() || !properties->is_object() || properties->size() > MaxItemsPerDocument)
        return std::nullopt;
    for (const auto& [name, value] : properties->items()) {
        if (name.empty() || name.size() > kMaxNameBytes) return std::nullopt;
        // Values of any type are accepted. Dumping keeps the type visible, as the text "5" keeps
        // its quotes and the number 5 has none.
        out.properties.push_back({name, Json::Dump(value)});
    }
    return out;
}

}  // namespace StandIns::Collector
