#pragma once
// Receives the attribution SDK's conversion data and keeps the last answer, also across
// launches (in the preferences store under "AF_ATTRIBUTION_CACHE"), so that a failed fetch can
// fall back to what an earlier launch learnt. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "async/task.h"
#include "engine/storage/preferences.h"
#include "json/value.h"
#include "sdk/attribution/attribution_sdk.h"

namespace Zorbin::Analytics::AppsFlyerModule {

class AppsFlyerAttributionHandler final : public Sdk::Attribution::IConversionDataListener,
                                          public std::enable_shared_from_this<AppsFlyerAttributionHandler> {
  public:
    static constexpr std::string_view kAttributionCache = "AF_ATTRIBUTION_CACHE";

    explicit AppsFlyerAttributionHandler(std::shared_ptr<Engine::IPreferences> preferences);

    void onConversionDataSuccess(const std::string& conversionData) override {
        OnAttributionSuccess(conversionData);
    }
    void onConversionDataFail(const std::string& error) override { OnAttributionError(error); }
    void onAppOpenAttribution(const std::string& attributionData) override {
        OnAttributionSuccess(attributionData);
    }
    void onAppOpenAttributionFailure(const std::string& error) override { OnAttributionError(error); }

    // The delivered map, the cached one after a failure, or {"af_status": "NotFetchedByTimeout"},
    // once an answer has come or more than `timeout` seconds of frame time have passed (checked
    // every 100 ms).
    Async::Task<Json::Value> GetAttribution(float timeout);

    bool Fetched() const { return _fetched; }

  private:
    void OnAttributionSuccess(const std::string& text);
    void OnAttributionError(const std::string& error);

    std::shared_ptr<Engine::IPreferences> _preferences;
    bool _fetched = false;
    Json::Value _attribution;
};

}  // namespace Zorbin::Analytics::AppsFlyerModule
