/*
 * Adapts the attribution SDK to the one-method IAttributionDeviceId, so that code needing just the
 * identifier does not depend on the whole SDK interface.
 */
#pragma once
// The attribution SDK's device identifier, as the service SDK asks for it.
#include <memory>
#include <string>
#include <utility>

#include "ads_analytics/attribution/i_attribution_device_id.h"
#include "di/injection.h"
#include "sdk/attribution/attribution_sdk.h"

namespace Zorbin::Analytics::AppsFlyerModule {

class AttributionSdkDeviceId final : public IAttributionDeviceId {
  public:
    using Interfaces = Di::Interfaces<IAttributionDeviceId>;
    using Inject = Di::Args<Sdk::Attribution::IAttributionSdk>;

    explicit AttributionSdkDeviceId(std::shared_ptr<Sdk::Attribution::IAttributionSdk> sdk)
        : _sdk(std::move(sdk)) {}
    // Asks the SDK on every call and keeps no copy, so an identifier that appears later is still
    // seen.
    std::string GetAppsFlyerId() override { return _sdk->GetAppsFlyerId(); }

  private:
    std::shared_ptr<Sdk::Attribution::IAttributionSdk> _sdk;
};

}  // namespace Zorbin::Analytics::AppsFlyerModule
