#pragma once
// What the analytics facade starts of the three sink modules and of the app-analytics SDK. Each
// module's Initialize registers it with the hub. The modules belong to the ads, analytics and
// SDK layer; a composition without one simply has no such sink.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "async/task.h"

namespace Zorbin::Analytics::AppsFlyerModule {

// A manually set attribution campaign (the debug panel's override).
struct AppsFlyerCampaignData {
    bool UseCustom = false;
    std::string AfStatus;
    std::string MediaSource;
    std::string Campaign;
    std::string CampaignId;
    bool operator==(const AppsFlyerCampaignData&) const = default;
};

// Event category to the set of its actions that may reach the attribution SDK; a category
// mapped to none lets all its actions through.
using PermittedEvents = std::map<std::string, std::optional<std::set<std::string>>>;

class IAppsFlyerAnalyticsModule {
  public:
    virtual ~IAppsFlyerAnalyticsModule() = default;
    // Starts the install-attribution SDK and registers the module. Without a table every event
    // passes. `iosAttTimeout` is in seconds.
    virtual void Initialize(const std::string& appId, const std::string& devKey,
                            std::optional<PermittedEvents> permittedEvents, int iosAttTimeout,
                            bool anonymizeUser) = 0;
    // Completes once the attribution values are set as user properties, waiting up to
    // `timeout` seconds for the SDK's answer.
    virtual Async::Task<> FillAttribution(float timeout) = 0;
    // Stores the campaign; it takes effect at the next FillAttribution.
    virtual void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) = 0;
};

}  // namespace Zorbin::Analytics::AppsFlyerModule

namespace Zorbin::Analytics::TrovixModule {

class ITrovixAnalyticsModule {
  public:
    virtual ~ITrovixAnalyticsModule() = default;
    // Starts the event-collection client (the service SDK must be started already) and registers.
    virtual void Initialize() = 0;
};

}  // namespace Zorbin::Analytics::TrovixModule

namespace Zorbin::Analytics::FirebaseModule {

class IFirebaseAnalyticsModule {
  public:
    virtual ~IFirebaseAnalyticsModule() = default;
    virtual void Initialize() = 0;
};

// The app-analytics SDK's app-instance id.
class IFirebaseAnalytics {
  public:
    virtual ~IFirebaseAnalytics() = default;
    virtual Async::Task<std::string> GetAnalyticsInstanceIdAsync() = 0;
};

}  // namespace Zorbin::Analytics::FirebaseModule
