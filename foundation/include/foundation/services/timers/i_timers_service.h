#pragma once
// Countdowns that survive restarts, each under a string key with an expiry date.
#include <memory>
#include <string>

#include "engine/datetime.h"
#include "foundation/utils/timer.h"

namespace Services::Timers {

class ITimersService {
  public:
    virtual ~ITimersService() = default;

    // Recreates the timers of every stored key.
    virtual void Bootstrap() = 0;
    // Stores the expiry and (re)starts the key's countdown to it; the same timer object for the
    // life of the process.
    virtual std::shared_ptr<Utils::Timer> SetupTimer(const std::string& key,
                                                     const System::DateTime& expirationDateTime) = 0;
    // True for a key that is not stored.
    virtual bool IsExpired(const std::string& key) = 0;
    // Local time; for a key that is not stored, logs "Key not found!" and answers now.
    virtual System::DateTime GetExpirationDateTime(const std::string& key) = 0;
    virtual bool Has(const std::string& key) = 0;
    // Null (after logging "Key not found!") for a key without a timer.
    virtual std::shared_ptr<Utils::Timer> GetTimer(const std::string& key) = 0;
};

}  // namespace Services::Timers
