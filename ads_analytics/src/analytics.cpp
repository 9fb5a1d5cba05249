#include "ads_analytics/analytics.h"

#include <utility>

#include "engine/exceptions.h"

namespace Zorbin::Analytics {

namespace {
template <class Tracker>
void AddIfTracker(const std::shared_ptr<Modules::IAnalyticsModule>& module,
                  std::vector<std::shared_ptr<Tracker>>& list) {
    if (auto tracker = std::dynamic_pointer_cast<Tracker>(module)) list.push_back(std::move(tracker));
}
}  // namespace

void Analytics::AddInitialModule(std::shared_ptr<Modules::IAnalyticsModule> module) {
    if (!module) throw System::ArgumentNullException("Analytics.AddInitialModule: the module is null");
    _initialModules.push_back(std::move(module));
}

void Analytics::Initialize() {
    if (_initialized) return;
    _initialized = true;
    for (const auto& module : _initialModules) RegisterAnalyticsModule(module);
}

void Analytics::RegisterAnalyticsModule(std::shared_ptr<Modules::IAnalyticsModule> module) {
    if (!module) throw System::ArgumentNullException("Analytics.RegisterAnalyticsModule: the module is null");
    AddIfTracker(module, _userIdTrackers);
    AddIfTracker(module, _userPropsTrackers);
    AddIfTracker(module, _screensTrackers);
    AddIfTracker(module, _eventsTrackers);
    AddIfTracker(module, _notificationsTrackers);
}

// Each fan-out runs on a copy of its list, so a module registered during a call gets the next one.
void Analytics::SetUserId(const std::string& userId) {
    auto trackers = _userIdTrackers;
    for (const auto& tracker : trackers) tracker->SetUserId(userId);
}

void Analytics::SetUserProperty(const std::string& name, const AnalyticsValue& value) {
    auto trackers = _userPropsTrackers;
    for (const auto& tracker : trackers) tracker->SetUserProperty(name, value);
}

void Analytics::SetUserPropertiesBulk(const AnalyticsParameters& properties) {
    for (const auto& [name, value] : properties) SetUserProperty(name, value);
}

void Analytics::TrackScreenView(const std::string& screenName) {
    auto trackers = _screensTrackers;
    for (const auto& tracker : trackers) tracker->TrackScreenView(screenName);
}

void Analytics::TrackEvent(const std::string& category, const std::string& action,
                           AnalyticsParametersPtr parameters, AnalyticsParametersPtr options) {
    if (!parameters) parameters = std::make_shared<AnalyticsParameters>();
    auto trackers = _eventsTrackers;
    for (const auto& tracker : trackers) tracker->TrackEvent(category, action, parameters, options);
}

void Analytics::TrackNotificationOpen(const std::string& notificationId) {
    auto trackers = _notificationsTrackers;
    for (const auto& tracker : trackers) tracker->TrackNotificationOpen(notificationId);
}

}  // namespace Zorbin::Analytics
