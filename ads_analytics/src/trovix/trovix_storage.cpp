/*
 * Holds the queues of events and user properties in memory and keeps a copy of both in persistent
 * storage. The constructor fills the queues from that copy; pushes and removals change the queue
 * at once and ask for a write, which the dispatcher runs later. The stored copy therefore lags
 * behind the queue until that write has run.
 */
#include "ads_analytics/trovix/trovix_storage.h"

#include <utility>

#include "ads_analytics/quillo/stored_json.h"

namespace QuilloSdk::Trovix {

namespace {

// One bad record or empty key fails the whole map. Load dereferences the result of FromJson
// without testing it, so this check must be no looser than FromJson.
template <class T>
bool AllRecords(const Json::Value& map) {
    for (const auto& [key, record] : map.items())
        if (key.empty() || !T::FromJson(record)) return false;
    return true;
}

// Written as text, each item's record made once: a queue of 10,000 is a copy, not 10,000 documents
// (nor an ordered object's linear insertions).
template <class T>
std::string Serialise(TrovixQueue<T>& queue) {
    std::string text = "{";
    for (auto& entry : queue.MutableEntries()) {
        // The text is cached in the entry, so an item changed after its first write would still be
        // stored in its old form.
        if (entry.storedText.empty()) entry.storedText = Json::Dump(entry.second.ToJson());
        // A length above 1 means an entry already follows the opening brace; an empty queue gives
        // "{}".
        if (text.size() > 1) text += ',';
        Json::DumpTo(Json::Value(entry.first), text);
        text += ':';
        text += entry.storedText;
    }
    text += '}';
    return text;
}

}  // namespace

template <class T>
void TrovixStorage::Load(State& state, Persisted<T>& persisted, std::string_view key, std::string_view what) {
    Json::Value map = Core::Utils::ReadStoredObject(*state.storage, key, AllRecords<T>, what);
    // Pushes straight into the queue, without RequestWrite, because these items come from the
    // store.
    for (const auto& [queueKey, record] : map.items()) persisted.queue.Push(queueKey, *T::FromJson(record));
}

template <class T>
void TrovixStorage::RequestWrite(Persisted<T>& persisted) {
    // Requests made while a write is pending are covered by it: ten pushes before it runs cause
    // one dispatch.
    if (persisted.writePending) return;
    persisted.writePending = true;
    persisted.dispatcher.Dispatch(persisted.write);
}

TrovixStorage::TrovixStorage(std::shared_ptr<Core::Utils::Storage> storage)
    : _state(std::make_shared<State>()) {
    _state->storage = std::move(storage);
    // The actions are kept inside State, so capturing it strongly would form a cycle and State
    // would never be freed.
    std::weak_ptr<State> weak = _state;
    // The write reads the queue as it is when it runs; a storage gone by then has nothing to write.
    _state->events.write = Core::DebounceDispatcher::Action([weak] {
        if (auto state = weak.lock()) {
            // Cleared so that later changes can ask for another write; left set, it would block
            // every later request.
            state->events.writePending = false;
            state->storage->SetString(kEventsDataStore, Serialise(state->events.queue));
        }
    });
    _state->userProps.write = Core::DebounceDispatcher::Action([weak] {
        if (auto state = weak.lock()) {
            state->userProps.writePending = false;
            state->storage->SetString(kUserPropsStore, Serialise(state->userProps.queue));
        }
    });
    Load(*_state, _state->events, kEventsDataStore, "queued events");
    Load(*_state, _state->userProps, kUserPropsStore, "queued user properties");
}

std::string TrovixStorage::PushEvent(std::string key, EventData eventData) {
    // The key is moved into Push, so the one handed back is what Push reports.
    std::string used = _state->events.queue.Push(std::move(key), std::move(eventData));
    RequestWrite(_state->events);
    return used;
}

std::string TrovixStorage::PushUserProp(std::string key, UserPropData userProp) {
    std::string used = _state->userProps.queue.Push(std::move(key), std::move(userProp));
    RequestWrite(_state->userProps);
    return used;
}

void TrovixStorage::RemoveEvents(const std::vector<std::string>& keys) {
    // The batch is removed first and then covered by a single write request.
    for (const auto& key : keys) _state->events.queue.Remove(key);
    RequestWrite(_state->events);
}

void TrovixStorage::RemoveUserProps(const std::vector<std::string>& keys) {
    for (const auto& key : keys) _state->userProps.queue.Remove(key);
    RequestWrite(_state->userProps);
}

}  // namespace QuilloSdk::Trovix
