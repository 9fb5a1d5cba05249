#pragma once
// The debug panel's campaign page: the attribution campaign a tester wants analytics to report.
// Setting an option stores it and then raises PropertyChanged with the option's name; the two
// actions only raise their own names (Clear empties the page first, each option raising its own).
#include <string>
#include <vector>

#include "debug_gui/options_panel.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "foundation/utils/events.h"

namespace Services::Debug {

class CampaignOptions {
  public:
    using AppsFlyerCampaignData = Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignData;

    const std::string& AfStatus() const noexcept { return _afStatus; }
    const std::string& Campaign() const noexcept { return _campaign; }
    const std::string& CampaignId() const noexcept { return _campaignId; }
    const std::string& MediaSource() const noexcept { return _mediaSource; }
    bool UseCustomAFCompany() const noexcept { return _useCustomAFCompany; }
    void SetAfStatus(std::string value);
    void SetCampaign(std::string value);
    void SetCampaignId(std::string value);
    void SetMediaSource(std::string value);
    void SetUseCustomAFCompany(bool value);

    void ApplyAppsflyerCompany();
    void ClearAppsflyerCompany();
    void SetupInitialAppsflyerCompanyData(const AppsFlyerCampaignData& data);
    // The page as it stands.
    AppsFlyerCampaignData CurrentData() const;

    Utils::Events::Event<std::string>& PropertyChanged() { return _propertyChanged; }

    // The page's entries on the panel; the two actions ask before they run.
    std::vector<DebugGui::Option> PanelOptions();

  private:
    void Raise(std::string name) { _propertyChanged.Invoke(std::move(name)); }

    std::string _afStatus, _campaign, _campaignId, _mediaSource;
    bool _useCustomAFCompany = false;
    Utils::Events::InvokableEvent<std::string> _propertyChanged;
};

}  // namespace Services::Debug
