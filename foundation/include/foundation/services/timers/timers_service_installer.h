#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Timers {

// Declares TimerExpiredSignal and binds TimersService to its interfaces and itself, one instance
// made on first use.
//
// The signal requires a subscriber: an expiry that nobody hears is logged as a warning by the bus,
// which is worth seeing because nothing else reports it.
class TimersServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Timers
