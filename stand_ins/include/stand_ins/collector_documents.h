#pragma once
// The event-collection documents the app posts, read strictly: what the collector cannot store
// as it is, it refuses (400), so that the client's handling of refused items is exercised.
//   events:          {"platform", "idfa", "idfv", "idfq", "appsflyer_uid", "app_version",
//                     "os_version", "events": [{"event_name", "event_params", "event_time_ms"}]}
//   user properties: {"platform", "idfa", "idfv", "idfq", "appsflyer_uid", "user_properties": {}}
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StandIns::Collector {

inline constexpr std::size_t MaxEventNameBytes = 128;
inline constexpr std::size_t MaxItemsPerDocument = 1000;

struct Identity {
    std::string platform, idfa, idfv, idfq, appsflyerUid;
};

struct Event {
    std::string name;
    std::string paramsJson;  // an object's compact text, or "null"
    std::int64_t timeMs = 0;
};

struct EventsDocument {
    Identity identity;
    std::string appVersion, osVersion;
    std::vector<Event> events;
};

struct UserProperty {
    std::string name;
    std::string valueJson;
};

struct UserPropsDocument {
    Identity identity;
    std::vector<UserProperty> properties;
};

// None for anything but the document: bad JSON, a missing or mistyped member, an event name
// that is empty, longer than MaxEventNameBytes or not made of letters, digits and "_", more
// than MaxItemsPerDocument items.
std::optional<EventsDocument> ParseEventsDocument(std::string_view body);
std::optional<UserPropsDocument> ParseUserPropsDocument(std::string_view body);

}  // namespace StandIns::Collector
