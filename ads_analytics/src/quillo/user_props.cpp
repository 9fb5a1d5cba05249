/*
 * Keeps user properties and event counters in memory and writes them to storage after a pause in
 * the changes. Initialize merges the stored maps with what was set before it ran. Later changes go
 * to the shared maps at once, and a debounced save dumps the map as it stands when the delay ends.
 */
#include "ads_analytics/quillo/user_props.h"

#include <limits>
#include <utility>

#include "ads_analytics/quillo/stored_json.h"

namespace QuilloSdk::Core {

namespace {

bool AnyValues(const Json::Value&) {
    return true;
}

// Each count must be an integer that fits an int, because the values are later read with get<int>.
// The signed and unsigned cases are compared apart so a huge unsigned value cannot pass as a
// negative one. An empty object passes.
bool Counts(const Json::Value& map) {
    for (const auto& [name, count] : map.items()) {
        if (!count.is_number_integer()) return false;
        if (count.is_number_unsigned() ? count.get<unsigned long long>() > std::numeric_limits<int>::max()
                                       : (count.get<long long>() < std::numeric_limits<int>::min() ||
                                          count.get<long long>() > std::numeric_limits<int>::max()))
            return false;
    }
    return true;
}

}  // namespace

UserPropsStorage::UserPropsStorage(std::shared_ptr<Utils::Storage> storage) : _storage(std::move(storage)) {}

Json::Value UserPropsStorage::GetUserProperties() {
    return Utils::ReadStoredObject(*_storage, kUserProperties, AnyValues, "user properties");
}
Json::Value UserPropsStorage::GetEventsCounters() {
    return Utils::ReadStoredObject(*_storage, kEventsCounters, Counts, "event counters");
}

// Captures the storage and the map by shared ownership, so a pending save works after this object
// is gone. The key is copied because the view may not last that long.
void UserPropsStorage::Save(DebounceDispatcher& dispatcher, std::string_view key,
                            std::shared_ptr<const Json::Value> map) {
    dispatcher.Dispatch([storage = _storage, key = std::string(key), map = std::move(map)] {
        storage->SetString(key, Json::Dump(*map));
    });
}

void UserPropsStorage::SaveUserProperties(std::shared_ptr<const Json::Value> map) {
    Save(_upUpdatesDispatcher, kUserProperties, std::move(map));
}

// Has a dispatcher of its own; with a shared one, a counter update would cancel a waiting save of
// the properties.
void UserPropsStorage::SaveEventsCounters(std::shared_ptr<const Json::Value> map) {
    Save(_ecUpdatesDispatcher, kEventsCounters, std::move(map));
}

UserProps::UserProps(std::shared_ptr<Utils::Storage> storage)
    : _storage(std::move(storage)),
      _userProperties(std::make_shared<Json::Value>(Json::Value::object())),
      _eventCounters(std::make_shared<Json::Value>(Json::Value::object())) {}

// Values set before loading win over stored ones, while counts add up: 5 stored and 2 in memory
// give 7. Run it once, since a second run would add counts that were already saved. The maps are
// replaced in place, so a save already waiting writes the merged data.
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
    // A new name inserts null here, which counts as 0, so the first event gives 1. At the int
    // maximum the counter stays put instead of overflowing.
    Json::Value& counter = (*_eventCounters)[eventName];
    const int count = counter.is_number_integer() ? counter.get<int>() : 0;
    counter = count == std::numeric_limits<int>::max() ? count : count + 1;
    _storage.SaveEventsCounters(_eventCounters);
}

}  // namespace QuilloSdk::Core
