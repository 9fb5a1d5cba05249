#pragma once
#include "engine/datetime.h"

namespace Services::AppState {

class IAppSessionService {
  public:
    virtual ~IAppSessionService() = default;

    // Counts this launch and starts recording quit and focus-change times.
    virtual void Bootstrap() = 0;
    // Local time at which the previous session last quit or changed focus; now when no session
    // recorded one.
    virtual System::DateTime GetLastSessionQuitTime() = 0;
    // Launches so far, this one included; 0 before the first Bootstrap.
    virtual int GetSessionNumber() = 0;
};

}  // namespace Services::AppState
