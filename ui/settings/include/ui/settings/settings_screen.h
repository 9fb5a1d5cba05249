#pragma once
// The parents' settings page: the music and vibration switches, the personal data the parents gave
// in the questionnaire (delete it, or answer again), sign-in, the user's id (copied on a tap) and
// the support mail, terms and privacy links.
//
// Every parents' area asks the age gate first and goes no further when it fails: deleting the data,
// answering again, signing in and each link out. Links come from remote configuration and open only
// when they pass Utils::Links (https pages, a valid mail address); anything else is logged and
// nothing opens. From the tenth press on the title, each press opens the ads SDK's debug menu, but
// only where developer tools are allowed: in debug builds; elsewhere when the developer switch is
// on and the gate is passed, or when a grown-up turns the switch on there (its own parents' check).
#include <functional>
#include <memory>
#include <string>

#include "ads_analytics/ads/i_ads_service.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/task.h"
#include "engine/disposable.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/utils/developer_tools/i_developer_tools.h"
#include "profile/backend/i_backend_service.h"
#include "profile/saving/i_saving_service.h"
#include "sdk/system_links.h"
#include "ui/components/toggle_button.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/settings/settings_screen_base.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/header/header_setup.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

class SettingsScreen final : public SettingsScreenBase, public UI::Shell::IHeaderSetupProvider {
  public:
    // The page draws its own title and close button: the bar hides while it is the top.
    UI::Shell::HeaderSetupPtr HeaderSetup() const override { return _headerSetup; }

    static constexpr int HeaderPressesForDebugMenu = 10;

    struct Controls {
        Engine::Ref<UI::Components::ToggleButton> sound;
        Engine::Ref<UI::Components::ToggleButton> vibrations;
        Engine::Ref<Engine::UI::Button> headerButton;
        Engine::Ref<Engine::UI::Button> loginButton;
        Engine::Ref<Engine::UI::Button> supportButton;
        Engine::Ref<Engine::UI::Button> termsButton;
        Engine::Ref<Engine::UI::Button> policyButton;
        Engine::Ref<Engine::UI::Button> deletePersonalizationButton;
        Engine::Ref<Engine::UI::Button> rePersonalizeButton;
        Engine::Ref<Engine::UI::Button> userIdButton;
        Engine::Ref<Engine::UI::Text> userId;
    };

    // Template fields.
    void SetControls(Controls controls) { _controls = std::move(controls); }
    const Controls& GetControls() const noexcept { return _controls; }
    // Whether developer tools open without the toggle and the gate: the build's own answer unless
    // a template says otherwise.
    void SetDebugBuild(bool debugBuild) noexcept { _debugBuild = debugBuild; }

    void Inject(Di::Container& container) override;
    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

    // IBackendService::Restart: the whole app starts again.
    void ResetAll();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    using Handler = void (SettingsScreen::*)();
    // Each button with its click handler, for wiring and unwiring alike.
    void ForEachButton(
        const std::function<void(const Engine::Ref<Engine::UI::Button>&, Handler)>& visit) const;
    void RefreshPersonalizationButtons();
    void RefreshLoginButton();

    void HeaderClicked();
    void LoginClicked() { SignInFlow().Forget(); }
    void SupportClicked();
    void TermsClicked() { OpenWebLink("termsUrl").Forget(); }
    void PolicyClicked() { OpenWebLink("privacyUrl").Forget(); }
    void UserIdClicked() { CopyUserId().Forget(); }
    void DeleteClicked() { DeleteFlow().Forget(); }
    void RePersonalizeClicked() { RePersonalizeFlow().Forget(); }

    // False when the gate failed (or is missing: a parents' area never opens unchecked).
    Async::Task<bool> PassGate(UI::Shell::AgeCheck::AgeCheckPlacement placement);
    Async::Task<> SignInFlow();
    Async::Task<> DeleteFlow();
    Async::Task<> RePersonalizeFlow();
    Async::Task<> OpenWebLink(std::string key);
    Async::Task<> OpenLink(std::string link);
    Async::Task<> OpenDebugMenu();
    Async::Task<> ShowUserId();
    Async::Task<> CopyUserId();
    std::string RemoteText(const std::string& key);

    Controls _controls;
    UI::Shell::HeaderSetupPtr _headerSetup =
        std::make_shared<const UI::Shell::HeaderSetup>(false, false, nullptr, 0.2f, nullptr, nullptr);
    bool _debugBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    int headerClickCounter = 0;

    std::shared_ptr<Services::Settings::ISettingsService> _settingsService;
    std::shared_ptr<Services::Ads::IAdsService> _adsService;
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Services::Backend::IBackendService> _backendService;
    std::shared_ptr<Services::SavingService::ISavingService> _savingService;
    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> rootModals;
    std::shared_ptr<UI::Shell::AgeCheck::AgeCheckAlertPresenter> _ageCheckAlertPresenter;
    std::shared_ptr<Sdk::ISystemLinks> _links;
    std::shared_ptr<Utils::DeveloperTools::IDeveloperTools> _developerTools;
    std::shared_ptr<System::IDisposable> _soundSubscription;
    std::shared_ptr<System::IDisposable> _vibrationsSubscription;
    bool _dataUpdatedListening = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
