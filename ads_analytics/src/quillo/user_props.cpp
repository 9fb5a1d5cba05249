#include "ads_analytics/quillo/user_props.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "engine/log.h"
#include "engine/wall_clock.h"

namespace QuilloSdk::Core {

namespace {

bool AnyValues(const Json::Value& map) {
    return map.is_object();
}

bool Counts(const Json::Value& map) {
    if (!map.is_object()) return false;
    for (const auto& [name, count] : map.items()) {
        if (!count.is_number_integer()) return false;
        const long long value = count.is_number_unsigned()
                                    ? static_cast<long long>(std::min<unsigned long long>(
                                          count.get<unsigned long long>(), 1ull << 62))
                                    : count.get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    }
    return true;
}

long long UnixMsNow() {
    return Engine::WallClock::UtcNow().ToUnixTimeMilliseconds();
}

}  // namespace

UserPropsStorage::UserPropsStorage(std::shared_ptr<Utils::Storage> storage) : _storage(std::move(storage)) {}

Json::Value UserPropsStorage::Read(std::string_view key, bool (*fits)(const Json::Value&),
                                   std::string_view what) {
    const std::string text = _storage->GetString(key);
    if (text.empty()) return Json::Value::object();
    try {
        Json::Value map = Json::Parse(text);
        if (fits(map)) return map;
    } catch (const std::exception&) {
    }
    // The text may hold the child's values: it is kept, not logged.
    const std::string aside = _storage->KeepAside(key, text, UnixMsNow());
    Engine::Debug::LogWarning("Stored " + std::string(what) + " are unreadable; starting empty (kept under " +
                              Utils::Storage::GetKey(aside) + ")");
    return Json::Value::object();
}

Json::Value UserPropsStorage::GetUserProperties() {
    return Read(kUserProperties, AnyValues, "user properties");
}
Json::Value UserPropsStorage::GetEventsCounters() {
    return Read(kEventsCounters, Counts, "event counters");
}

void UserPropsStorage::Save(DebounceDispatcher& dispatcher, std::string_view key,
                            std::shared_ptr<const Json::Value> map) {
    dispatcher.Dispatch([storage = _storage, key = std::string(key), map = std::move(map)] {
        storage->SetString(key, Json::Dump(*map));
    });
}

void UserPropsStorage::SaveUserProperties(std::shared_ptr<const Json::Value> map) {
    Save(_upUpdatesDispatcher, kUserProperties, std::move(map));
}

void UserPropsStorage::SaveEventsCounters(std::shared_ptr<const Json::Value> map) {
    Save(_ecUpdatesDispatcher, kEventsCounters, std::move(map));
}

UserProps::UserProps(std::shared_ptr<Utils::Storage> storage)
    : _storage(std::move(storage)),
      _userProperties(std::make_shared<Json::Value>(Json::Value::object())),
      _eventCounters(std::make_shared<Json::Value>(Json::Value::object())) {}

void UserProps::Initialize() {
    Json::Value properties = _storage.GetUserProperties();
    for (auto& [name, value] : _userProperties->items()) properties[name] = value;
    *_userProperties = std::move(properties);
    Json::Value counters = _storage.GetEventsCounters();
    for (auto& [name, count] : _eventCounters->items())
        counters[name] = counters.value(name, 0) + count.get<int>();
    *_eventCounters = std::move(counters);
}

void UserProps::SetUserProperty(const std::string& name, Json::Value value) {
    (*_userProperties)[name] = std::move(value);
    _storage.SaveUserProperties(_userProperties);
}

void UserProps::TrackEvent(const std::string& eventName) {
    Json::Value& counter = (*_eventCounters)[eventName];
    const int count = counter.is_number_integer() ? counter.get<int>() : 0;
    counter = count == std::numeric_limits<int>::max() ? count : count + 1;
    _storage.SaveEventsCounters(_eventCounters);
}

}  // namespace QuilloSdk::Core
