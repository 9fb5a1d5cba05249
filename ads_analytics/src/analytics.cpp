/*
 * Spreads each analytics call over the registered modules that can take that kind of call.
 * Registration sorts a module by dynamic cast into one list per tracker interface, and each
 * reporting method walks its own list through FanOut. Initialize registers the queued modules in
 * the order they were added and then starts the session, so a call reported earlier misses the
 * modules still queued. Events also get the session number and retention day on their way out.
 */
#include "ads_analytics/analytics.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Zorbin::Analytics {

namespace {
// Runs `call` for each tracker on a copy of the list, so a module registered during a call gets
// the next one. A module that throws is logged by the kind of call (never its values) and the
// others still get the call: analytics never breaks the code that reports to it.
template <class Tracker, class Call>
void FanOut(const std::vector<std::shared_ptr<Tracker>>& list, const char* what, const Call& call) {
    auto trackers = list;
    for (const auto& tracker : trackers) {
        try {
            call(*tracker);
        } catch (...) {
            Engine::Debug::LogError(std::string("[Analytics] a module failed at ") + what + ": " +
                                    Engine::Debug::Describe(std::current_exception()));
        }
    }
}

// A module with several tracker interfaces lands in several lists, and each list shares its
// ownership; one with none of them is passed over without an error. A module registered twice gets
// each call twice.
template <class Tracker>
void AddIfTracker(const std::shared_ptr<Modules::IAnalyticsModule>& module,
                  std::vector<std::shared_ptr<Tracker>>& list) {
    if (auto tracker = std::dynamic_pointer_cast<Tracker>(module)) list.push_back(std::move(tracker));
}
}  // namespace

Analytics::Analytics(std::shared_ptr<Engine::IPreferences> preferences)
    : _session(preferences ? std::make_unique<Utils::Session>(std::move(preferences)) : nullptr) {}

// Only queues the module. Once Initialize has run the queue is not read again, so later modules go
// to RegisterAnalyticsModule.
void Analytics::AddInitialModule(std::shared_ptr<Modules::IAnalyticsModule> module) {
    if (!module) throw System::ArgumentNullException("Analytics.AddInitialModule: the module is null");
    _initialModules.push_back(std::move(module));
}

void Analytics::Initialize() {
    if (_initialized) return;
    // Set before the work, so a repeated call made from inside a module or the session returns at
    // once.
    _initialized = true;
    for (const auto& module : _initialModules) RegisterAnalyticsModule(module);
    // Comes after the modules, so that whatever the session reports to this hub as it starts can
    // reach them.
    if (_session) _session->Initialize(*this);
}

void Analytics::RegisterAnalyticsModule(std::shared_ptr<Modules::IAnalyticsModule> module) {
    if (!module) throw System::ArgumentNullException("Analytics.RegisterAnalyticsModule: the module is null");
    AddIfTracker(module, _userIdTrackers);
    AddIfTracker(module, _userPropsTrackers);
    AddIfTracker(module, _screensTrackers);
    AddIfTracker(module, _eventsTrackers);
    AddIfTracker(module, _notificationsTrackers);
}

void Analytics::SetUserId(const std::string& userId) {
    FanOut(_userIdTrackers, "SetUserId", [&](Modules::IUserIdTracker& t) { t.SetUserId(userId); });
}

void Analytics::SetUserProperty(const std::string& name, const AnalyticsValue& value) {
    FanOut(_userPropsTrackers, "SetUserProperty",
           [&](Modules::IUserPropsTracker& t) { t.SetUserProperty(name, value); });
}

// Each property is a fan-out of its own: a module that throws on one still gets the rest.
void Analytics::SetUserPropertiesBulk(const AnalyticsParameters& properties) {
    for (const auto& [name, value] : properties) SetUserProperty(name, value);
}

void Analytics::TrackScreenView(const std::string& screenName) {
    FanOut(_screensTrackers, "TrackScreenView",
           [&](Modules::IScreensTracker& t) { t.TrackScreenView(screenName); });
}

void Analytics::TrackEvent(const std::string& category, const std::string& action,
                           AnalyticsParametersPtr parameters, AnalyticsParametersPtr options) {
    if (!parameters) parameters = std::make_shared<AnalyticsParameters>();
    // Written into the caller's own map, so the caller sees both keys afterwards and its own
    // values under them are replaced. Without a session both are "0".
    parameters->insert_or_assign("session_number",
                                 std::to_string(_session ? _session->GetSessionNumber() : 0));
    parameters->insert_or_assign("retention_day", std::to_string(_session ? _session->GetRetentionDay() : 0));
    FanOut(_eventsTrackers, "TrackEvent",
           [&](Modules::IEventsTracker& t) { t.TrackEvent(category, action, parameters, options); });
}

void Analytics::TrackNotificationOpen(const std::string& notificationId) {
    FanOut(_notificationsTrackers, "TrackNotificationOpen",
           [&](Modules::INotificationsTracker& t) { t.TrackNotificationOpen(notificationId); });
}

}  // namespace Zorbin::Analytics
