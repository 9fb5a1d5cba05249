/*
 * Parsing is told not to throw: malformed text gives a discarded value, which is no object.
 */
#include "sdk/attribution/attribution_sdk.h"

namespace Sdk::Attribution {

Json::Value CallbackStringToDictionary(const std::string& text) {
    Json::Value map = Json::Value::parse(text, nullptr, false);
    return map.is_object() ? map : Json::Value::object();
}

}  // namespace Sdk::Attribution
