/*
 * Keeps the attribution data that the callbacks deliver and lets callers wait for it. Both
 * callbacks settle _attribution before they raise _fetched; GetAttribution polls that flag and
 * returns what _attribution holds when the polling stops. Until a callback or the cached copy
 * replaces it, that is the NotFetchedByTimeout status.
 */
#include "ads_analytics/attribution/apps_flyer_attribution_handler.h"

#include <chrono>
#include <utility>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/time.h"

namespace Zorbin::Analytics::AppsFlyerModule {

AppsFlyerAttributionHandler::AppsFlyerAttributionHandler(std::shared_ptr<Engine::IPreferences> preferences)
    : _preferences(std::move(preferences)), _attribution(Json::Value{{"af_status", "NotFetchedByTimeout"}}) {
    if (!_preferences)
        throw System::ArgumentNullException("AppsFlyerAttributionHandler needs a preferences store");
}

Async::Task<Json::Value> AppsFlyerAttributionHandler::GetAttribution(float timeout) {
    // Keeps the handler alive while the coroutine is suspended.
    auto self = shared_from_this();
    const double start = Engine::Time::TimeAsDouble();
    double elapsed = 0;
    // Elapsed time is taken before each 100 ms delay, so the wait can run somewhat past the
    // timeout.
    while (!_fetched && elapsed <= timeout) {
        elapsed = Engine::Time::TimeAsDouble() - start;
        co_await Async::Delay(std::chrono::milliseconds(100));
    }
    co_return _attribution;
}

void AppsFlyerAttributionHandler::OnAttributionSuccess(const std::string& text) {
    _attribution = Sdk::Attribution::CallbackStringToDictionary(text);
    _preferences->SetString(kAttributionCache, Json::Dump(_attribution));
    _fetched = true;
}

void AppsFlyerAttributionHandler::OnAttributionError(const std::string& error) {
    Engine::Debug::LogWarning("Attribution not fetched: " + error);
    if (_preferences->HasKey(kAttributionCache)) {
        // Parsing with exceptions off turns broken text into a non-object, which leaves
        // _attribution as it was.
        Json::Value cached = Json::Value::parse(_preferences->GetString(kAttributionCache), nullptr, false);
        if (cached.is_object()) _attribution = std::move(cached);
    }
    _fetched = true;
}

}  // namespace Zorbin::Analytics::AppsFlyerModule
