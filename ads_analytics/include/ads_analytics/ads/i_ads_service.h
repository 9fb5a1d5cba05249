#pragma once
// The ads service as the start-up and the settings see it.
#include "async/task.h"

namespace Services::Ads {

class IAdsService {
  public:
    virtual ~IAdsService() = default;

    // Creates the ad units and starts the mediation SDK; completes when the SDK reports that it
    // is initialised.
    virtual Async::Task<> PreBootstrap() = 0;
    // Reads the ad settings from remote configuration and the profile.
    virtual void Bootstrap() = 0;
    // Opens the mediation SDK's own debug menu; callers keep it from children (developer tools).
    // Without a mediation SDK nothing opens.
    virtual void ShowDebugMenu() {}
};

}  // namespace Services::Ads
