/*
 * Runs the debug options panel when remote configuration enables it and the developer tools switch
 * allows it. Initialize starts a wait for remote configuration, after which the switch listener is
 * attached and the panel may start; later switch changes start or stop it. While the panel runs,
 * showing it reloads the campaign fields from analytics, and its apply and clear actions send the
 * fields back there. _panelStarted and _listeningToAllowed record what was subscribed, so Dispose
 * undoes just that.
 */
#include "foundation/services/debug/game_debugger.h"

#include <exception>
#include <string>
#include <utility>

#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"
#include "json/value.h"

namespace Services::Debug {

GameDebugger::GameDebugger(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                           std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                           std::shared_ptr<Utils::DeveloperTools::IDeveloperTools> developerTools,
                           std::shared_ptr<DebugGui::OptionsPanel> panel)
    : _remoteConfigService(std::move(remoteConfigService)),
      _analyticsService(std::move(analyticsService)),
      _developerTools(std::move(developerTools)),
      _panel(std::move(panel)) {
    if (!_remoteConfigService || !_analyticsService || !_developerTools || !_panel)
        throw System::ArgumentNullException(
            "GameDebugger needs remote configuration, analytics, the developer tools switch and the panel");
}

void GameDebugger::Initialize() {
    Start(_lifetime.Token()).Forget();
}

Async::Task<> GameDebugger::Start(Async::CancellationToken token) {
    co_await _remoteConfigService->InitializationAwaiter();
    // Dispose may have run during the wait; going on would subscribe a disposed object.
    if (token.IsCancellationRequested()) co_return;
    _remoteEnabled = _remoteConfigService->GetValue(IsDebuggerEnabledKey).BoolValue();
    Engine::Debug::Log(std::string("GameDebugger isDebuggerEnabled : ") +
                       (_remoteEnabled ? "True" : "False"));
    if (!_remoteEnabled) co_return;
    // A grown-up may turn the developer switch on later in the session.
    _developerTools->OnAllowedChange().AddListener({this, &GameDebugger::HandleAllowedChange});
    _listeningToAllowed = true;
    if (!_developerTools->IsAllowed()) {
        Engine::Debug::Log("GameDebugger stays off: developer tools are not allowed on this device");
        co_return;
    }
    StartPanel();
}

void GameDebugger::HandleAllowedChange(bool allowed) {
    if (allowed)
        StartPanel();
    else
        StopPanel();
}

void GameDebugger::StartPanel() {
    // A repeated allowed notification must not attach the listeners twice.
    if (_panelStarted) return;
    _panelStarted = true;
    Engine::Debug::Log("GameDebugger Initialize");
    // Options that survived an earlier stop are not added a second time.
    if (_panel->Options().empty()) _panel->AddOptions(_options.PanelOptions());
    _panel->Start();
    // Filled before HandlePropertyChanged is attached, so this load raises nothing to it.
    FillCampaignOptions();
    _panel->AddVisibilityListener({this, &GameDebugger::HandleVisibilityChanged});
    _options.PropertyChanged().AddListener({this, &GameDebugger::HandlePropertyChanged});
}

void GameDebugger::StopPanel() {
    // Dispose calls this even when the panel never ran.
    if (!_panelStarted) return;
    _panel->Stop();
    _panel->RemoveVisibilityListener({this, &GameDebugger::HandleVisibilityChanged});
    _options.PropertyChanged().RemoveListener({this, &GameDebugger::HandlePropertyChanged});
    _panelStarted = false;
}

void GameDebugger::FillCampaignOptions() {
    _options.SetupInitialAppsflyerCompanyData(_analyticsService->GetCustomAppsFlyerCampaignData());
}

void GameDebugger::HandleVisibilityChanged(bool visible) {
    // Reloading on show replaces edits that were typed but never applied.
    if (visible) FillCampaignOptions();
    _onDebugConsoleStatusChange.Invoke(visible);
}

void GameDebugger::HandlePropertyChanged(std::string name) {
    // Field edits, including those made by FillCampaignOptions, stop here; saving waits for one of
    // the two actions.
    if (name != "ApplyAppsflyerCompany" && name != "ClearAppsflyerCompany") return;
    // Only the debugger's own entry changes: the rest of the device's state belongs to the
    // running services, which would write it back from memory anyway.
    const auto data = _options.CurrentData();
    Engine::Debug::LogWarning(name + " " + Json::Dump(Json::Value(data)));
    _analyticsService->SetCustomAppsFlyerCampaign(data);
}

void GameDebugger::Dispose() {
    // Cancelled first, so a Start still waiting for remote configuration stops before it
    // subscribes.
    _lifetime.Cancel();
    if (_listeningToAllowed)
        _developerTools->OnAllowedChange().RemoveListener({this, &GameDebugger::HandleAllowedChange});
    _listeningToAllowed = false;
    StopPanel();
}

void GameDebuggerInstaller::InstallBindings(Di::Container& container) {
    container.Bind<DebugGui::OptionsPanel>().AsSingle();
    container.BindInterfacesAndSelfTo<GameDebugger>().AsSingle().NonLazy();
}

}  // namespace Services::Debug
