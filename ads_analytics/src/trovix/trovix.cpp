/*
 * Queues analytics events and user properties and sends them to the collecting service in batches,
 * in the background. TrackEvent and SetUserProperty put an item into _storage, whether or not
 * Initialize has run, and pass it on to the user props of _quillo. Initialize creates _api and
 * starts RunDataCollecting, which calls CollectData and then waits as long as NextWaitMs says.
 * CollectData takes a batch from the front of both queues, and Send removes items from storage
 * once the service has accepted them or refused them for good. Dispose ends the loop.
 */
#include "ads_analytics/trovix/trovix.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <type_traits>
#include <utility>

#include "async/waits.h"
#include "engine/log.h"
#include "engine/wall_clock.h"

namespace QuilloSdk::Trovix {

Trovix::Trovix(std::shared_ptr<Core::Quillo> quillo, std::string apiBaseUrl)
    : _quillo(std::move(quillo)), _apiBaseUrl(std::move(apiBaseUrl)), _storage(_quillo->Storage()) {}

std::int64_t Trovix::GetTimestamp() {
    return Engine::WallClock::UtcNow().ToUnixTimeMilliseconds();
}

void Trovix::Initialize() {
    if (!_quillo->IsInitialized()) {
        Engine::Debug::LogError("Trovix require QuilloSdk initialization");
        return;
    }
    // A second loop would take the same front items and send them twice. _api is set before the
    // loop starts because Send dereferences it.
    if (_api) return;
    _api.emplace(_quillo, _apiBaseUrl);
    SetUserProperty("__last_session__", GetTimestamp());
    RunDataCollecting().Forget();
}

void Trovix::TrackEvent(const std::string& eventName, Json::Value eventParams) {
    const std::int64_t t = GetTimestamp();
    _storage.PushEvent(std::to_string(t), EventData{eventName, std::move(eventParams), t});
    _quillo->UserProps().TrackEvent(eventName);
}

void Trovix::SetUserProperty(const std::string& propName, Json::Value propValue) {
    // The value is copied here and moved on the next line; the other order would queue a
    // moved-from value.
    _storage.PushUserProp(std::to_string(GetTimestamp()), UserPropData{propName, propValue});
    _quillo->UserProps().SetUserProperty(propName, std::move(propValue));
}

void Trovix::Dispose() {
    // The flag stops the loop at its next check, and the cancelled token ends a wait already under
    // way.
    _collectingRunning = false;
    _lifetime.Cancel();
}

int Trovix::NextWaitMs() const {
    // A full batch that went through leaves a backlog from a long time offline: the next one
    // follows at once.
    if (_backlog && _collectingErrorsCounter == 0) return 0;
    // The wait grows by one interval per failed round, up to the cap: two failures in a row give
    // three intervals, and a success brings it back to one.
    return CollectingInterval * (1 + std::clamp(_collectingErrorsCounter, 0, MaxErrorsFactor));
}

Async::Task<> Trovix::RunDataCollecting() {
    // Keeps the object alive while the coroutine is suspended, so it must be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    _collectingRunning = true;
    const Async::CancellationToken lifetime = _lifetime.Token();
    try {
        while (_collectingRunning) {
            co_await CollectData();
            const int wait = NextWaitMs();
            if (wait == 0)
                co_await Async::NextFrame(Async::PlayerLoopTiming::Update, lifetime);
            else
                co_await Async::Delay(std::chrono::milliseconds(wait), false, Async::PlayerLoopTiming::Update,
                                      lifetime);
        }
    } catch (const Async::OperationCanceledException&) {
    }
}

template <class T>
Trovix::Batch<T> Trovix::TakeBatch(const TrovixQueue<T>& queue) {
    Batch<T> batch;
    for (auto& [key, item] : queue.Front(MaxBatchItems)) {
        batch.keys.push_back(std::move(key));
        batch.items.push_back(std::move(item));
    }
    return batch;
}

Async::Task<bool> Trovix::CollectData() {
    auto self = shared_from_this();
    ++_batchesStarted;
    // Keys taken in one step: items queued while the batch is in flight go with the next one.
    Batch<EventData> events = TakeBatch(_storage.Events());
    Batch<UserPropData> userProps = TakeBatch(_storage.UserProps());
    // Worked out before the batches are moved into Send below, which would leave the sizes
    // meaningless.
    _backlog = events.keys.size() == MaxBatchItems || userProps.keys.size() == MaxBatchItems;
    std::optional<Async::Task<Outcome>> eventsSend;
    std::optional<Async::Task<Outcome>> userPropsSend;
    if (!events.keys.empty()) eventsSend = Send(std::move(events));
    if (!userProps.keys.empty()) userPropsSend = Send(std::move(userProps));
    bool succeeded = true;
    // Both tasks are awaited even when the first fails, so the next round cannot take keys that
    // are still in flight.
    if (eventsSend && co_await *eventsSend == Outcome::Failed) succeeded = false;
    if (userPropsSend && co_await *userPropsSend == Outcome::Failed) succeeded = false;
    if (succeeded)
        _collectingErrorsCounter = 0;
    else
        ++_collectingErrorsCounter;
    co_return succeeded;
}

template <class T>
Async::Task<Trovix::Outcome> Trovix::Send(Batch<T> batch) {
    auto self = shared_from_this();
    constexpr bool isEvent = std::is_same_v<T, EventData>;
    // Carried out of the handler because C++ forbids co_await inside a catch block, and the split
    // below has to await.
    long refusedWith = 0;
    try {
        if constexpr (isEvent) {
            co_await _api->TryCollectEvents(batch.items);
            // Items leave the queue after the service took them, so a failed batch stays queued
            // for a later round.
            _storage.RemoveEvents(batch.keys);
        } else {
            co_await _api->TryCollectUserProps(batch.items);
            _storage.RemoveUserProps(batch.keys);
        }
        co_return Outcome::Sent;
    } catch (const Core::WebRequestException& error) {
        if (!RefusesItems(error.ResponseCode())) {
            Engine::Debug::Log(error.what());
            co_return Outcome::Failed;
        }
        refusedWith = error.ResponseCode();
    } catch (const std::exception& error) {
        Engine::Debug::Log(error.what());
        co_return Outcome::Failed;
    }
    if (batch.items.size() == 1) {
        // The service will never take this item: keeping it would block the queue for good.
        Engine::Debug::LogWarning(std::string("Trovix dropped the ") +
                                  (isEvent ? "event " : "user property ") + batch.items.front().Name +
                                  " the service refused (" + std::to_string(refusedWith) + ")");
        if constexpr (isEvent)
            _storage.RemoveEvent(batch.keys.front());
        else
            _storage.RemoveUserProp(batch.keys.front());
        // A dropped item counts as Sent, so it does not lengthen the wait.
        co_return Outcome::Sent;
    }
    // A refused batch is halved until the refused item stands alone: 5 items become 2 and 3. With
    // at least two items here, both parts are non-empty and the recursion ends.
    const std::size_t half = batch.items.size() / 2;
    Batch<T> second;
    second.keys.assign(std::make_move_iterator(batch.keys.begin() + half),
                       std::make_move_iterator(batch.keys.end()));
    second.items.assign(std::make_move_iterator(batch.items.begin() + half),
                        std::make_move_iterator(batch.items.end()));
    batch.keys.resize(half);
    batch.items.resize(half);
    // A failure in the first half leaves the second half queued for the next round.
    if (co_await Send(std::move(batch)) == Outcome::Failed) co_return Outcome::Failed;
    co_return co_await Send(std::move(second));
}

}  // namespace QuilloSdk::Trovix
