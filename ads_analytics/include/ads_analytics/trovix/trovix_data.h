#pragma once
// The records the event-collection client queues and their stored JSON forms.
#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"

namespace QuilloSdk::Trovix {

struct EventData {
    std::string Name;
    Json::Value Params;          // an object, or null
    std::int64_t Timestamp = 0;  // Unix milliseconds (UTC) when queued

    // {"Name", "Params", "Timestamp"}
    Json::Value ToJson() const;
    // None for anything but that shape.
    static std::optional<EventData> FromJson(const Json::Value& json);
};

struct UserPropData {
    std::string Name;
    Json::Value Value;

    // {"Name", "Value"}
    Json::Value ToJson() const;
    static std::optional<UserPropData> FromJson(const Json::Value& json);
};

}  // namespace QuilloSdk::Trovix
