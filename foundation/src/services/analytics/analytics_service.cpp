/*
 * Starts the analytics modules and the hub, then passes events, user properties and the user ID on
 * to the hub. Events tracked before start-up ends wait in a queue, which is replayed in order once
 * attribution has been filled; from then on they go straight through. A heartbeat loop then sends
 * its own event through the same TrackEvent path until Dispose cancels it. Campaign data takes
 * another route, through the AppsFlyer module or straight to its storage. The service must be
 * owned by a shared_ptr, because its coroutines call shared_from_this.
 */
#include "foundation/services/analytics/analytics_service.h"

#include <exception>
#include <set>
#include <utility>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"

namespace Services::Analytics {

namespace {

// Writes the title and then one "key value" line per entry, in the map's own order.
void AppendMap(std::string& text, const char* title, const AnalyticsParameters& map) {
    text += title;
    text += '\n';
    for (const auto& [key, value] : map) {
        text += key;
        text += ' ';
        text += value.ToText();
        text += '\n';
    }
}

}  // namespace

AnalyticsService::AnalyticsService(std::shared_ptr<Configs::AnalyticsConfig> config,
                                   std::shared_ptr<Zorbin::Analytics::IAnalyticsHub> hub,
                                   std::shared_ptr<TrovixModule> trovixModule,
                                   std::shared_ptr<AppsFlyerModule> appsFlyerModule,
                                   std::shared_ptr<FirebaseModule> firebaseModule,
                                   std::shared_ptr<FirebaseSdk> firebaseSdk)
    : _config(std::move(config)),
      _hub(std::move(hub)),
      _trovixModule(std::move(trovixModule)),
      appsFlyerAnalyticsModule(std::move(appsFlyerModule)),
      _firebaseModule(std::move(firebaseModule)),
      _firebaseSdk(std::move(firebaseSdk)) {
    // The config is the one required dependency, since start-up reads its keys. The others may be
    // null, and each use tests for that.
    if (!_config) throw System::ArgumentNullException("AnalyticsService needs the AnalyticsConfig");
}

Async::Task<> AnalyticsService::Bootstrap() {
    // This is a plain function, not a coroutine, so a second call throws at the call itself rather
    // than inside the returned task. The flag is never reset, so a start-up that failed cannot be
    // repeated on the same object.
    if (_bootstrapStarted) throw System::InvalidOperationException("AnalyticsService.Bootstrap runs once");
    _bootstrapStarted = true;
    return RunBootstrap();
}

Async::Task<> AnalyticsService::RunBootstrap() {
    // Keeps the service alive while the coroutine is suspended.
    auto self = shared_from_this();
    _keys = _config->AndroidAnalyticsKeys;

    if (_trovixModule) _trovixModule->Initialize();
    Zorbin::Analytics::AppsFlyerModule::PermittedEvents permittedEvents{
        {"target_chat", std::set<std::string>{"length_achieved"}}};
    if (appsFlyerAnalyticsModule)
        appsFlyerAnalyticsModule->Initialize(_keys.appsFlyerAppId, _keys.appsFlyerDevKey,
                                             std::move(permittedEvents), kIosAttTimeout, false);
    if (_firebaseModule) _firebaseModule->Initialize();
    // The modules registered first, so the hub's own session events reach all of them.
    if (_hub) _hub->Initialize();
    // Events tracked during this wait still go to the queue, because the flag below is not yet
    // set.
    if (appsFlyerAnalyticsModule) co_await appsFlyerAnalyticsModule->FillAttribution(kAttributionTimeout);

    // Must be set before the replay, or TrackEvent would put each event back into the queue.
    _isInitialized = true;
    // The queue moves to a local, so the loop walks a vector that TrackEvent cannot change.
    std::vector<DeferredEvent> deferred = std::move(_deferredEventsPull);
    _deferredEventsPull.clear();
    for (auto& event : deferred) TrackEvent(event.category, event.action, event.parameters, event.options);

    // Not awaited: the loop has no end of its own, and start-up would never complete.
    Heartbeat().Forget();
}

Async::Task<> AnalyticsService::Heartbeat() {
    auto self = shared_from_this();
    auto token = _disposeSource.Token();
    while (true) {
        // The wait comes first, so the first heartbeat follows start-up by one interval.
        // Cancelling the token ends the wait with an exception, which is the way out of the loop.
        co_await Async::Delay(kHeartbeatInterval, false, Async::PlayerLoopTiming::Update, token);
        TrackEvent(kHeartbeatCategory, "", nullptr, nullptr);
    }
}

void AnalyticsService::TrackEvent(const std::string& category, const std::string& action,
                                  AnalyticsParametersPtr parameters, AnalyticsParametersPtr options) {
    if (!_isInitialized) {
        _deferredEventsPull.push_back({category, action, std::move(parameters), std::move(options)});
        return;
    }
    // The log line is built before the parameters are moved away below.
    if (IS_ENABLED_DEBUG) Engine::Debug::Log(FormatEventLog(category, action, parameters, options));
    if (_hub) _hub->TrackEvent(category, action, std::move(parameters), std::move(options));
}

std::string AnalyticsService::FormatEventLog(const std::string& category, const std::string& action,
                                             const AnalyticsParametersPtr& parameters,
                                             const AnalyticsParametersPtr& options) {
    std::string text = "<color=orange>Analytic Service:</color> <b>Category:</b> " + category +
                       "\n<b>Action:</b> " + action + "\n";
    if (parameters) AppendMap(text, "<b>Params:</b>", *parameters);
    if (options) AppendMap(text, "<b>Options:</b>", *options);
    return text;
}

// Unlike TrackEvent this has no queue: the value goes to the hub at once, even during start-up.
void AnalyticsService::SetUserProperty(const std::string& key, const AnalyticsValue& value) {
    if (_hub) _hub->SetUserProperty(key, value);
}

void AnalyticsService::SetUserId(const std::string& userId) {
    if (_hub) _hub->SetUserId(userId);
}

Async::Task<std::optional<std::string>> AnalyticsService::GetFirebaseAppInstanceID() {
    auto self = shared_from_this();
    // An empty ID counts as missing and is asked for again. Without the SDK the result is whatever
    // is cached, which is nullopt at first.
    if ((!_firebaseAppInstanceID || _firebaseAppInstanceID->empty()) && _firebaseSdk) {
        try {
            _firebaseAppInstanceID = co_await _firebaseSdk->GetAnalyticsInstanceIdAsync();
        } catch (...) {
            // The cache stays as it was; the next call tries again.
        }
    }
    co_return _firebaseAppInstanceID;
}

void AnalyticsService::SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) {
    if (appsFlyerAnalyticsModule)
        appsFlyerAnalyticsModule->SetCustomAppsFlyerCampaign(campaignData);
    else
        Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignStorage().SetAppsFlyerCampaignData(campaignData);
}

// Reads the storage directly even when the module is present, so it returns what was last stored
// there.
AppsFlyerCampaignData AnalyticsService::GetCustomAppsFlyerCampaignData() {
    return Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignStorage().GetAppsFlyerCampaignData();
}

// Ends the heartbeat and nothing else; the hub and the modules are left as they are.
void AnalyticsService::Dispose() {
    _disposeSource.Cancel();
}

}  // namespace Services::Analytics
