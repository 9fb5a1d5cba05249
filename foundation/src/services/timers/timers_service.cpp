/*
 * Runs named timers whose expiry times are kept in a persistent dictionary as Unix milliseconds.
 * SetupTimer stores the time, then creates or resets the timer; Bootstrap rebuilds timers for the
 * stored keys. The tick manager gets each new timer, and when one runs out OnTimeIsUp fires
 * TimerExpiredSignal with its key. Questions about expiry go to the dictionary, not to the timer
 * objects, so they can be answered before Bootstrap too.
 */
#include "foundation/services/timers/timers_service.h"

#include <exception>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/app_state/stored_time.h"
#include "foundation/services/timers/timer_expired_signal.h"

namespace Services::Timers {

TimersService::TimersService(std::shared_ptr<Di::SignalBus> signalBus,
                             std::shared_ptr<Di::TickManager> tickManager)
    : _signalBus(std::move(signalBus)),
      _tickManager(std::move(tickManager)),
      _timersPersistentDictionary(std::string(TIMERS_DICTIONARY_KEY)) {
    if (!_signalBus) throw System::ArgumentNullException("TimersService needs the signal bus");
    if (!_tickManager) throw System::ArgumentNullException("TimersService needs the tick manager");
}

void TimersService::Bootstrap() {
    for (const auto& [key, expiry] : _timersPersistentDictionary.ToDictionary()) {
        // SetupTimer may have run before Bootstrap; a key that has a timer is skipped so that it
        // does not get a second one.
        if (key.empty() || _timers.contains(key)) continue;
        CreateTimer(key);
    }
}

std::shared_ptr<Utils::Timer> TimersService::SetupTimer(const std::string& key,
                                                        const System::DateTime& expirationDateTime) {
    // Stored first, because CreateTimer reads the expiry back from the dictionary.
    _timersPersistentDictionary.Set(key, expirationDateTime.ToUnixTimeMilliseconds());
    auto found = _timers.find(key);
    if (found == _timers.end()) {
        CreateTimer(key);
        return _timers.at(key);
    }
    // The existing object is reused, so callers who hold it from an earlier call see the new time.
    auto& timer = found->second;
    timer->Stop(true);
    timer->SetupTime(expirationDateTime);
    if (IsLaterThanNow(expirationDateTime)) timer->Start();
    return timer;
}

bool TimersService::IsExpired(const std::string& key) {
    if (!Has(key)) return true;
    // Strictly earlier: at the exact moment of expiry the key is not expired yet, one millisecond
    // later it is. A missing key counts as expired.
    return StoredExpiryUtc(key) < System::DateTime::UtcNow();
}

System::DateTime TimersService::GetExpirationDateTime(const std::string& key) {
    if (!Has(key)) {
        Engine::Debug::LogError(kKeyNotFound);
        return System::DateTime::Now();
    }
    // Handed out as local time, while the comparisons in this class are made in UTC.
    return StoredExpiryUtc(key).ToLocalTime();
}

bool TimersService::Has(const std::string& key) {
    return _timersPersistentDictionary.Has(key);
}

std::shared_ptr<Utils::Timer> TimersService::GetTimer(const std::string& key) {
    auto found = _timers.find(key);
    if (found == _timers.end()) {
        Engine::Debug::LogError(kKeyNotFound);
        return nullptr;
    }
    return found->second;
}

void TimersService::CreateTimer(const std::string& key) {
    if (!Has(key)) Engine::Debug::LogError(kKeyNotFound);
    // Universal time, so that a local time in a clock change's repeated hour cannot shift it.
    System::DateTime expiry = Has(key) ? StoredExpiryUtc(key) : System::DateTime::UtcNow();
    auto timer = std::make_shared<Utils::Timer>(expiry);
    // The timer outlives a torn-down service on the tick manager; then it fires nothing.
    timer->AddOnTimeIsUpListener([service = weak_from_this(), key] { OnTimeIsUp(service, key); });
    _tickManager->Add(timer);
    _timers.emplace(key, timer);
    // An expiry already past leaves the timer registered but not started, so GetTimer still finds
    // it.
    if (IsLaterThanNow(expiry)) timer->Start();
}

System::DateTime TimersService::StoredExpiryUtc(const std::string& key) const {
    return StoredTime::FromUnixMilliseconds(_timersPersistentDictionary.Get(key, 0));
}

bool TimersService::IsLaterThanNow(const System::DateTime& dateTime) {
    // The kind is evened out first, so that a local time is not measured against the UTC clock.
    auto utc = dateTime.Kind() == System::DateTimeKind::Utc ? dateTime : dateTime.ToUniversalTime();
    return utc > System::DateTime::UtcNow();
}

void TimersService::OnTimeIsUp(const std::weak_ptr<TimersService>& service, const std::string& key) {
    auto self = service.lock();
    if (!self) return;
    // A subscriber's failure must not end the tick of this timer's other listeners.
    try {
        self->_signalBus->Fire(TimerExpiredSignal{key});
    } catch (const std::exception&) {
        Engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace Services::Timers
