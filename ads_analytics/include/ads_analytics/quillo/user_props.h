#pragma once
// The SDK's device-local record of the user: the last value of every user property reported to
// the event-collection client and a count of every event, kept in the SDK store.
//
// A stored map that cannot be read (not JSON, not an object of the right values) is kept aside
// (Storage::KeepAside), logged without its content, and the record starts from an empty map, so
// that analytics and remote configuration go on.
#include <memory>
#include <string>
#include <string_view>

#include "ads_analytics/quillo/debounce_dispatcher.h"
#include "ads_analytics/quillo/storage.h"
#include "json/value.h"

namespace QuilloSdk::Core {

class UserPropsStorage {
  public:
    static constexpr std::string_view kUserProperties = "USER_PROPERTIES";
    static constexpr std::string_view kEventsCounters = "EVENT_COUNTERS";
    static constexpr int kDebounceMs = 200;

    explicit UserPropsStorage(std::shared_ptr<Utils::Storage> storage);

    // An object of property name to value.
    Json::Value GetUserProperties();
    // An object of event name to a count that fits a 32-bit int.
    Json::Value GetEventsCounters();
    // A write of the map as it is when the debounce runs out.
    void SaveUserProperties(std::shared_ptr<const Json::Value> map);
    void SaveEventsCounters(std::shared_ptr<const Json::Value> map);

  private:
    void Save(DebounceDispatcher& dispatcher, std::string_view key, std::shared_ptr<const Json::Value> map);

    std::shared_ptr<Utils::Storage> _storage;
    DebounceDispatcher _upUpdatesDispatcher{kDebounceMs};
    DebounceDispatcher _ecUpdatesDispatcher{kDebounceMs};
};

class UserProps {
  public:
    explicit UserProps(std::shared_ptr<Utils::Storage> storage);
    UserProps(const UserProps&) = delete;
    UserProps& operator=(const UserProps&) = delete;

    // Loads both maps; what was set before keeps its value over the stored one.
    void Initialize();

    const Json::Value& UserProperties() const { return *_userProperties; }
    const Json::Value& EventCounters() const { return *_eventCounters; }

    void SetUserProperty(const std::string& name, Json::Value value);
    void TrackEvent(const std::string& eventName);

  private:
    UserPropsStorage _storage;
    // On the heap: a debounced save still pending reads them after this record is gone.
    std::shared_ptr<Json::Value> _userProperties;
    std::shared_ptr<Json::Value> _eventCounters;
};

}  // namespace QuilloSdk::Core
