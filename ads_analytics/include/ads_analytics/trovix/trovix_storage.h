#pragma once
// The event-collection client's two queues and their persistence in the SDK store:
// "TROVIX/ED" (events) and "TROVIX/UP" (user properties), each a JSON object of queue key to
// record.
//
// The queues are read when the storage is made, so items queued before the client starts are
// kept with those of earlier runs. A change marks its queue dirty; one write of the whole queue
// is then pending and runs WriteDelayMs later, however many changes come before it, so queueing
// stays constant-time while offline instead of rewriting the queue per item.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/quillo/debounce_dispatcher.h"
#include "ads_analytics/quillo/storage.h"
#include "ads_analytics/trovix/trovix_data.h"
#include "ads_analytics/trovix/trovix_queue.h"

namespace QuilloSdk::Trovix {

class TrovixStorage {
  public:
    static constexpr std::string_view kEventsDataStore = "TROVIX/ED";
    static constexpr std::string_view kUserPropsStore = "TROVIX/UP";
    static constexpr int WriteDelayMs = 500;

    explicit TrovixStorage(std::shared_ptr<Core::Utils::Storage> storage);

    std::string PushEvent(std::string key, EventData eventData);
    std::string PushUserProp(std::string key, UserPropData userProp);
    void RemoveEvents(const std::vector<std::string>& keys);
    void RemoveUserProps(const std::vector<std::string>& keys);
    void RemoveEvent(const std::string& key) { RemoveEvents({key}); }
    void RemoveUserProp(const std::string& key) { RemoveUserProps({key}); }

    const TrovixQueue<EventData>& Events() const { return _state->events.queue; }
    const TrovixQueue<UserPropData>& UserProps() const { return _state->userProps.queue; }

  private:
    template <class T>
    struct Persisted {
        TrovixQueue<T> queue;
        bool writePending = false;
        Core::DebounceDispatcher dispatcher{WriteDelayMs};
        Core::DebounceDispatcher::Action write;
    };
    // Shared with the pending writes, which may run after the storage is gone.
    struct State {
        std::shared_ptr<Core::Utils::Storage> storage;
        Persisted<EventData> events;
        Persisted<UserPropData> userProps;
    };

    template <class T>
    static void Load(State& state, Persisted<T>& persisted, std::string_view key, std::string_view what);
    template <class T>
    static void RequestWrite(Persisted<T>& persisted);

    std::shared_ptr<State> _state;
};

}  // namespace QuilloSdk::Trovix
