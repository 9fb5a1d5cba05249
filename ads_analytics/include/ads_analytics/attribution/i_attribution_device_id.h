#pragma once
// The install-attribution SDK's own device identifier.
#include <string>

namespace Zorbin::Analytics::AppsFlyerModule {

class IAttributionDeviceId {
  public:
    virtual ~IAttributionDeviceId() = default;
    // "" while the SDK has none.
    virtual std::string GetAppsFlyerId() = 0;
};

}  // namespace Zorbin::Analytics::AppsFlyerModule
