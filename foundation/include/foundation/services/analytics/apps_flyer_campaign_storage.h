#pragma once
// Keeps the manually set attribution campaign in the preferences store as a JSON object. Holds
// no state: a new instance is made for each use.
#include <memory>
#include <string_view>

#include "engine/storage/preferences.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "json/value.h"

namespace Zorbin::Analytics::AppsFlyerModule {

class AppsFlyerCampaignStorage {
  public:
    static constexpr std::string_view CustomAppsFlyerCampaignStorageKey = "ZB/AF/AppsFlyerCampaignStorage/CD";

    // The app's preferences store (Engine::Preferences::Instance()).
    AppsFlyerCampaignStorage();
    explicit AppsFlyerCampaignStorage(std::shared_ptr<Engine::IPreferences> preferences);

    // The stored campaign; a default record (UseCustom false, empty texts) when none is stored,
    // or when the stored text cannot be read (logged as an error).
    AppsFlyerCampaignData GetAppsFlyerCampaignData() const;
    void SetAppsFlyerCampaignData(const AppsFlyerCampaignData& data);

  private:
    std::shared_ptr<Engine::IPreferences> _preferences;
};

void to_json(Json::Value& json, const AppsFlyerCampaignData& data);
// Missing members keep their defaults.
void from_json(const Json::Value& json, AppsFlyerCampaignData& data);

}  // namespace Zorbin::Analytics::AppsFlyerModule
