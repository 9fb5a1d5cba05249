#pragma once
// The testers' debug panel with its campaign page. It starts once remote configuration is ready,
// and only where developer tools are allowed and "isDebuggerEnabled" is on: the remote flag can
// keep the panel off, never put it on a child's device. Apply and Clear of the campaign change
// only the campaign the debugger stores, after the tester confirmed them.
#include <memory>

#include "async/cancellation.h"
#include "async/task.h"
#include "debug_gui/options_panel.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/debug/campaign_options.h"
#include "foundation/services/debug/i_game_debugger.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/utils/developer_tools/i_developer_tools.h"

namespace Services::Debug {

class GameDebugger final : public IGameDebugger, public Di::IInitializable, public System::IDisposable {
  public:
    using Interfaces = Di::Interfaces<IGameDebugger, Di::IInitializable, System::IDisposable>;
    using Inject = Di::Args<RemoteConfig::IRemoteConfigService, Analytics::IAnalyticsService,
                            Utils::DeveloperTools::IDeveloperTools, DebugGui::OptionsPanel>;

    static constexpr char IsDebuggerEnabledKey[] = "isDebuggerEnabled";

    GameDebugger(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                 std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                 std::shared_ptr<Utils::DeveloperTools::IDeveloperTools> developerTools,
                 std::shared_ptr<DebugGui::OptionsPanel> panel);

    void Initialize() override;
    void Dispose() override;
    Utils::Events::Event<bool>& OnDebugConsoleStatusChange() override { return _onDebugConsoleStatusChange; }

    CampaignOptions& Options() noexcept { return _options; }

  private:
    Async::Task<> Start(Async::CancellationToken token);
    void StartPanel();
    void StopPanel();
    void FillCampaignOptions();
    void HandleVisibilityChanged(bool visible);
    void HandlePropertyChanged(std::string name);
    void HandleAllowedChange(bool allowed);

    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Utils::DeveloperTools::IDeveloperTools> _developerTools;
    std::shared_ptr<DebugGui::OptionsPanel> _panel;
    CampaignOptions _options;
    Utils::Events::InvokableEvent<bool> _onDebugConsoleStatusChange;
    Async::CancellationTokenSource _lifetime;
    // The remote flag's answer, once read.
    bool _remoteEnabled = false;
    bool _listeningToAllowed = false;
    bool _panelStarted = false;
};

class GameDebuggerInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Debug
