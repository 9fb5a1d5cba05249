#pragma once
// The analytics hub: keeps the registered modules in one list per kind of call and passes each
// call on to them in registration order.
//
// Every event gets the session's "session_number" and "retention_day" as text (both "0" before
// Initialize). Initialize registers the modules handed to AddInitialModule and then, with a
// preferences store, starts the session, whose first-launch and started
// events and "session_number" property reach every module registered by then.
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/session.h"
#include "foundation/services/analytics/analytics_hub.h"

namespace Zorbin::Analytics {

class Analytics final : public IAnalyticsHub {
  public:
    // Without preferences no session is counted.
    explicit Analytics(std::shared_ptr<Engine::IPreferences> preferences = nullptr);

    // A module that registers itself when the hub initialises.
    void AddInitialModule(std::shared_ptr<Modules::IAnalyticsModule> module);

    void Initialize() override;
    void RegisterAnalyticsModule(std::shared_ptr<Modules::IAnalyticsModule> module) override;
    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override;
    void SetUserPropertiesBulk(const AnalyticsParameters& properties) override;
    void TrackScreenView(const std::string& screenName) override;
    void TrackEvent(const std::string& category, const std::string& action, AnalyticsParametersPtr parameters,
                    AnalyticsParametersPtr options) override;
    void TrackNotificationOpen(const std::string& notificationId) override;

    bool IsInitialized() const { return _initialized; }
    const Utils::Session* Session() const { return _session.get(); }

  private:
    std::vector<std::shared_ptr<Modules::IAnalyticsModule>> _initialModules;
    std::vector<std::shared_ptr<Modules::IUserIdTracker>> _userIdTrackers;
    std::vector<std::shared_ptr<Modules::IUserPropsTracker>> _userPropsTrackers;
    std::vector<std::shared_ptr<Modules::IScreensTracker>> _screensTrackers;
    std::vector<std::shared_ptr<Modules::IEventsTracker>> _eventsTrackers;
    std::vector<std::shared_ptr<Modules::INotificationsTracker>> _notificationsTrackers;
    bool _initialized = false;
    std::unique_ptr<Utils::Session> _session;
};

}  // namespace Zorbin::Analytics
