#pragma once
// A wall clock taken from a time server, with the device clock as fallback.
#include "async/task.h"
#include "engine/datetime.h"

namespace Services::Ntp {

class INtpService {
  public:
    virtual ~INtpService() = default;
    virtual Async::Task<> Bootstrap() = 0;
    // Local date and time; waits until Bootstrap has taken a base.
    virtual Async::Task<System::DateTime> GetNtpTime() = 0;
};

}  // namespace Services::Ntp
