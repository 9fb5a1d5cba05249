#pragma once
// The analytics hub and the contracts of its sink modules. The hub passes each call on to every
// registered module that handles that kind of call, in registration order; a call reaches only
// the modules registered at that moment. The hub and the modules belong to the ads, analytics
// and SDK layer; the analytics facade is their one caller in the app.
#include <memory>
#include <string>

#include "foundation/services/analytics/analytics_value.h"

namespace Zorbin::Analytics {

namespace Modules {

// What a module registers as; it takes part in each kind of call whose tracker it implements.
class IAnalyticsModule {
  public:
    virtual ~IAnalyticsModule() = default;
};

class IUserIdTracker : public virtual IAnalyticsModule {
  public:
    virtual void SetUserId(const std::string& userId) = 0;
};

class IUserPropsTracker : public virtual IAnalyticsModule {
  public:
    virtual void SetUserProperty(const std::string& name, const AnalyticsValue& value) = 0;
};

class IScreensTracker : public virtual IAnalyticsModule {
  public:
    virtual void TrackScreenView(const std::string& screenName) = 0;
};

class IEventsTracker : public virtual IAnalyticsModule {
  public:
    // `parameters` is never null here: the hub's own map; `options` may be null.
    virtual void TrackEvent(const std::string& category, const std::string& action,
                            const AnalyticsParametersPtr& parameters,
                            const AnalyticsParametersPtr& options) = 0;
};

class INotificationsTracker : public virtual IAnalyticsModule {
  public:
    virtual void TrackNotificationOpen(const std::string& notificationId) = 0;
};

}  // namespace Modules

// A module that throws is logged and the other modules still get the call; no module's failure
// reaches the caller.
class IAnalyticsHub {
  public:
    virtual ~IAnalyticsHub() = default;

    // Called once, after the modules have registered.
    virtual void Initialize() = 0;
    // Adds the module to each list whose tracker it implements: user id, user properties, screen
    // views, events, notifications. A module registered twice gets every call twice.
    virtual void RegisterAnalyticsModule(std::shared_ptr<Modules::IAnalyticsModule> module) = 0;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const AnalyticsValue& value) = 0;
    // SetUserProperty for each entry, in the map's order.
    virtual void SetUserPropertiesBulk(const AnalyticsParameters& properties) = 0;
    virtual void TrackScreenView(const std::string& screenName) = 0;
    // A null `parameters` is replaced by a new map; otherwise the trackers get the caller's own
    // map, with the hub's entries added to it.
    virtual void TrackEvent(const std::string& category, const std::string& action,
                            AnalyticsParametersPtr parameters, AnalyticsParametersPtr options) = 0;
    virtual void TrackNotificationOpen(const std::string& notificationId) = 0;
};

}  // namespace Zorbin::Analytics
