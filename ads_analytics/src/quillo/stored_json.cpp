/*
 * Reads a stored JSON object and falls back to an empty one, setting unreadable text aside first
 * so that a later save does not destroy it.
 */
#include "ads_analytics/quillo/stored_json.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/wall_clock.h"

namespace QuilloSdk::Core::Utils {

Json::Value ReadStoredObject(Storage& storage, std::string_view key,
                             const std::function<bool(const Json::Value&)>& fits, std::string_view what) {
    const std::string text = storage.GetString(key);
    if (text.empty()) return Json::Value::object();
    try {
        Json::Value map = Json::Parse(text);
        // Text that parses but has the wrong shape takes the same path as broken text. The
        // original stays under its key until something overwrites it.
        if (map.is_object() && fits(map)) return map;
    } catch (const std::exception&) {
    }
    const std::string aside =
        storage.KeepAside(key, text, Engine::WallClock::UtcNow().ToUnixTimeMilliseconds());
    Engine::Debug::LogWarning("Stored " + std::string(what) + " are unreadable; starting empty (kept under " +
                              storage.FullKey(aside) + ")");
    return Json::Value::object();
}

}  // namespace QuilloSdk::Core::Utils
