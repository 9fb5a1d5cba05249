/*
 * Keeps two views of each countdown: the stored expiry, which survives a restart, and the live
 * timer, which does not. Setting up a timer writes both; after a restart, Bootstrap has to rebuild
 * the timers from the stored dates before earlier keys have one again.
 */
#pragma once
// Expiry dates as Unix milliseconds in the persistent dictionary "TIMERS_DICTIONARY_KEY"; one
// Utils::Timer per key on the container's tick manager, firing TimerExpiredSignal when it runs out.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "di/injection.h"
#include "di/signal_bus.h"
#include "di/tick_manager.h"
#include "foundation/services/timers/i_timers_service.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"

namespace Services::Timers {

class TimersService final : public ITimersService, public std::enable_shared_from_this<TimersService> {
  public:
    using Interfaces = Di::Interfaces<ITimersService>;
    using Inject = Di::Args<Di::SignalBus, Di::TickManager>;

    static constexpr std::string_view TIMERS_DICTIONARY_KEY = "TIMERS_DICTIONARY_KEY";
    static constexpr std::string_view kKeyNotFound = "Key not found!";

    // Over the app's preferences store.
    TimersService(std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<Di::TickManager> tickManager);

    void Bootstrap() override;
    std::shared_ptr<Utils::Timer> SetupTimer(const std::string& key,
                                             const System::DateTime& expirationDateTime) override;
    // An unknown key also reads as expired, so true does not prove that a countdown ever ran.
    bool IsExpired(const std::string& key) override;
    System::DateTime GetExpirationDateTime(const std::string& key) override;
    bool Has(const std::string& key) override;
    std::shared_ptr<Utils::Timer> GetTimer(const std::string& key) override;

  private:
    void CreateTimer(const std::string& key);
    // The stored number counts from the Unix epoch in UTC, so 1000 means one second past it;
    // GetExpirationDateTime answers in local time instead.
    System::DateTime StoredExpiryUtc(const std::string& key) const;
    static bool IsLaterThanNow(const System::DateTime& dateTime);
    // Static with a weak pointer, so a pending timer does not keep the service alive; a strong one
    // held by a timer in _timers would form an ownership cycle.
    static void OnTimeIsUp(const std::weak_ptr<TimersService>& service, const std::string& key);

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Di::TickManager> _tickManager;
    Utils::Persistent::PersistentLongDictionary _timersPersistentDictionary;
    std::map<std::string, std::shared_ptr<Utils::Timer>, std::less<>> _timers;
};

}  // namespace Services::Timers
