/*
 * Lets a test drive the settings screen by taps while fakes stand behind each service it binds. A
 * test adjusts the fakes, calls ComposeSettings to register the templates and bind them, then Open
 * to push the page. Taps and the gate helpers act through one ui and run the loop after each
 * input, so that the effects have landed before the test looks. The fake backend writes its
 * sign-in state to the same saving service that the container hands out. Outcomes are read back
 * from the fakes' counters and lists.
 */
#pragma once
// The settings page in the shell's test world, over scripted services: the page on the root stack,
// its confirmation on the modals queue and the age gate on the alerts queue, all on a phone's
// portrait screen so that every drawn control can be tapped.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads_analytics/ads/i_ads_service.h"
#include "assistant_screen/testing/scripted_on_boarding.h"
#include "async/completion_source.h"
#include "engine/log.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/utils/developer_tools/i_developer_tools.h"
#include "modals_fakes.h"
#include "profile/backend/backend_service.h"
#include "profile/backend/i_backend_service.h"
#include "profile/testing/text_saving_service.h"
#include "screen_image_support.h"
#include "sdk/testing/recording_system_links.h"
#include "shell_test_world.h"
#include "ui/settings/delete_personalization_modal_check.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/settings_templates.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"
#include "ui/testing/answer_age_gate.h"

namespace SettingsTest {

using AuthScreenState = Services::Backend::BackendService::AuthScreenState;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::DeletePersonalizationModalCheck;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreen;

// The setters only log the request and leave the flags alone, so a getter keeps returning what the
// test put there: SetMusicStatus(false) adds "music 0" while GetMusicStatus still answers true.
class RecordingSettings final : public Services::Settings::ISettingsService {
  public:
    // Vibration starts off and the other two on, so a vibration switch wired to a neighbour's
    // getter shows the wrong state.
    bool music = true, vibration = false, sfx = true;
    // One list for the three setters, in call order, so a test can check the order across switches
    // as well as the values. A bool goes through std::to_string as a number, so entries end in 1
    // or 0.
    std::vector<std::string> calls;

    void Bootstrap() override {}
    bool GetVibrationStatus() override { return vibration; }
    void SetVibrationStatus(bool on) override { calls.push_back("vibration " + std::to_string(on)); }
    bool GetMusicStatus() override { return music; }
    void SetMusicStatus(bool on) override { calls.push_back("music " + std::to_string(on)); }
    bool GetSFXStatus() override { return sfx; }
    void SetSFXStatus(bool on) override { calls.push_back("sfx " + std::to_string(on)); }
};

class RecordingAds final : public Services::Ads::IAdsService {
  public:
    int debugMenus = 0;
    Async::Task<> PreBootstrap() override { return Async::CompletedTask(); }
    void Bootstrap() override {}
    void ShowDebugMenu() override { ++debugMenus; }
};

// The account: a user id (or a failing request) and a sign-in that ends as the test says, marking
// the saved sign-in state as the real account does.
class ScriptedBackend final : public Services::Backend::IBackendService {
  public:
    // The pointer must not be null, since SignInState dereferences it on each call without a
    // check.
    explicit ScriptedBackend(std::shared_ptr<Services::SavingService::ISavingService> saving)
        : _saving(std::move(saving)) {}

    // Read at each GetUserId call, so a test can empty it to make the next request fail and fill
    // it again later.
    std::optional<std::string> userId = "user-42";
    // A failed sign-in raises no error: the task completes either way, and the difference is
    // whether the saved state was marked.
    bool signInSucceeds = true;
    // Holds the reloadSceneOnPrevious argument of each ShowAuthInvitation call, so its size is
    // also the number of invitations.
    std::vector<bool> invitations;
    int restarts = 0;

    void Restart() override { ++restarts; }
    bool IsAuthenticated() override { return true; }
    Async::Task<std::string> GetUserId() override {
        // The error travels inside the returned task and is not thrown from the call, so the
        // caller meets it where it awaits.
        if (!userId)
            return Async::FromException<std::string>(std::make_exception_ptr(std::runtime_error("offline")));
        return Async::FromResult(*userId);
    }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    Async::Task<Services::Backend::SavedProfileType> CheckAndApplyRemoteData(bool, bool) override {
        return Async::FromResult(Services::Backend::SavedProfileType::Local);
    }
    Async::Task<std::string> BindSocialPlatform() override { return Async::FromResult(std::string()); }
    Async::Task<std::optional<Json::Value>> GetPlatformData() override {
        return Async::FromResult(std::optional<Json::Value>());
    }
    Async::Task<bool> RestoreProfile() override { return Async::FromResult(false); }
    Async::Task<std::string> Register() override { return Async::FromResult(std::string()); }
    Async::Task<> ShowAuthInvitation(bool reloadSceneOnPrevious) override {
        // Noted before the outcome is decided, so failed attempts are listed too. The state is
        // marked before the task is returned, so a caller that awaits it already finds Complete.
        invitations.push_back(reloadSceneOnPrevious);
        if (signInSucceeds) SignInState()->SetItem(AuthScreenState::Complete);
        return Async::CompletedTask();
    }

    // Uses the real account's own key, ShowAuthScreenKey, so code that reads that key from the
    // same saving service sees what this fake wrote.
    std::shared_ptr<Services::SavingService::ISaveContainer<AuthScreenState>> SignInState() {
        return _saving->GetPackage<AuthScreenState>(
            std::string(Services::Backend::BackendService::ShowAuthScreenKey), AuthScreenState::Default);
    }

  private:
    std::shared_ptr<Services::SavingService::ISavingService> _saving;
};

// The developer switch: on or off, and whether a grown-up turns it on when asked.
class ScriptedDeveloperTools final : public Utils::DeveloperTools::IDeveloperTools {
  public:
    bool IsAllowed() const override { return allowed; }
    Utils::Events::Event<bool>& OnAllowedChange() override { return _change; }
    // Answers with the resulting state, not with grantOnRequest: if the tools are already allowed
    // the answer is true even when no grant is scripted. A grant stays in force until TurnOff or
    // the test clears it.
    Async::Task<bool> RequestAccess() override {
        ++requests;
        if (grantOnRequest) allowed = true;
        return Async::FromResult(allowed);
    }
    void TurnOff() override { allowed = false; }

    bool allowed = false;
    bool grantOnRequest = false;
    int requests = 0;

  private:
    Utils::Events::InvokableEvent<bool> _change;
};

// A family that passed the questionnaire and played the greeting; asking for the questionnaire
// again passes it at once.
class ScriptedOnBoarding final : public Services::UserOnBoarding::Testing::ScriptedOnBoarding {
  public:
    ScriptedOnBoarding() {
        passed = wasGreet = true;
        childName = "Ada";
        childAge = 5;
        // The handler captures this object, so it must not be handed to anything that outlives it.
        // A test can clear passed and then watch the page ask for the questionnaire.
        onStartOnboarding = [this] {
            passed = true;
            // Raised after passed is set, so a listener that reads it during the event finds true.
            RaiseDataUpdated();
            return Async::CompletedTask();
        };
    }
};

// The world and the container share the same fake objects, so a test may go on scripting them
// after ComposeSettings. Which services are bound at all, however, is settled during composition.
class SettingsWorld : public ShellTest::ShellWorld {
  protected:
    // Members are built before this body runs, so remote is ready to fill. The backend's
    // constructor only stores the saving service, so it opens no package before RegisterSavedTypes
    // has run.
    SettingsWorld() {
        Services::Backend::BackendService::RegisterSavedTypes();
        remote->values["showLoginButton"] = Services::RemoteConfig::ParameterVariant("true");
        remote->values["termsUrl"] =
            Services::RemoteConfig::ParameterVariant(std::string("https://example.com/terms"));
        remote->values["privacyUrl"] =
            Services::RemoteConfig::ParameterVariant(std::string("https://example.com/privacy"));
        remote->values["mailUrl"] = Services::RemoteConfig::ParameterVariant(std::string("help@example.com"));
    }

    void ComposeSettings() {
        moreRootScreens = {UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenTemplate()};
        moreModals = {
            UI::Navigation::Scenes::Main::Screens::SettingsScreen::DeletePersonalizationModalCheckTemplate()};
        moreAlerts = {UI::Shell::Templates::AgeCheckAlert()};
        Compose([this](Di::Context& c) {
            c.AddBindings([this](Di::Container& container) {
                // Each fake is bound under its interface, the type the page asks for, while the
                // world keeps the concrete pointer for scripting and checking.
                container.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
                container.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
                container.BindInstance<Services::Settings::ISettingsService>(settings);
                container.BindInstance<Services::Ads::IAdsService>(ads);
                container.BindInstance<Services::Backend::IBackendService>(backend);
                container.BindInstance<Services::SavingService::ISavingService>(saving);
                container.BindInstance<Services::UserOnBoarding::IUserOnBoardingService>(onBoarding);
                container.BindInstance<Sdk::ISystemLinks>(links);
                // Null unless the test creates one, and then the container gets no IDeveloperTools
                // binding from here. Assign it before ComposeSettings; assigning it later does not
                // add the binding.
                if (developerTools)
                    container.BindInstance<Utils::DeveloperTools::IDeveloperTools>(developerTools);
            });
            c.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
        });
    }

    // The page as the header opens it, with a close callback that counts.
    Engine::Ref<SettingsScreen> Open() {
        // The close action is bound for this push under SettingsScreen::OnCloseId. It only counts
        // and pops nothing, so a test checks closes and does not expect the page to leave the
        // stack.
        auto screen = root->Push<SettingsScreen>([this](Di::Container& c) {
            c.Bind<Zorbin::Navigation::Action>()
                .WithId(SettingsScreen::OnCloseId)
                .FromValue(Zorbin::Navigation::Action([this] { ++closes; }));
        });
        loop.RunFor(1);
        return screen;
    }

    // Prefer this to a bare ui.Tap, which would leave work queued on the loop undone when the test
    // makes its checks.
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        loop.RunFor(1);
    }

    // Asks for the current alert on each call, so the answer follows the queue; an empty result
    // means that no gate is in front.
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() const {
        return alerts->Current().As<UI::Shell::AgeCheck::AgeCheckAlert>();
    }
    void PassGate() {
        // A failed ASSERT_TRUE returns from this helper only, and the test body carries on unless
        // it checks HasFatalFailure. Here it keeps the next line from dereferencing an empty
        // reference.
        ASSERT_TRUE(Gate()) << "the age gate shows";
        UI::Testing::TapTheAnswer(ui, *Gate());
        loop.RunFor(1);
    }
    // Declines by closing the gate, not by giving a wrong answer.
    void FailGate() {
        ASSERT_TRUE(Gate()) << "the age gate shows";
        Tap(Gate()->GetParts().closeButton);
    }
    Engine::Ref<DeletePersonalizationModalCheck> Confirmation() const {
        return modals->Current().As<DeletePersonalizationModalCheck>();
    }

    // An active button under an inactive parent counts as hidden, and an empty reference gives
    // false.
    static bool Shown(const Engine::Ref<Engine::UI::Button>& button) {
        return button && button->GameObject().ActiveInHierarchy();
    }

    Engine::LogCapture log;
    // Dereferences canvas while members are being built, so the base class must have created it in
    // its own constructor.
    ScreenImages::Camera camera{*canvas};
    std::shared_ptr<ModalsTest::RecordingAnalytics> analytics =
        std::make_shared<ModalsTest::RecordingAnalytics>();
    std::shared_ptr<ModalsTest::ScriptedRemoteConfig> remote =
        std::make_shared<ModalsTest::ScriptedRemoteConfig>();
    std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    // Built over its own new Texts, so nothing saved in one world carries over to another.
    std::shared_ptr<Services::SavingService::Testing::TextSavingService> saving =
        std::make_shared<Services::SavingService::Testing::TextSavingService>(
            std::make_shared<Services::SavingService::Testing::TextSavingService::Texts>());
    // Must stay declared after saving: members are initialised in declaration order, and an
    // earlier backend would be given a pointer not yet built.
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>(saving);
    std::shared_ptr<ScriptedOnBoarding> onBoarding = std::make_shared<ScriptedOnBoarding>();
    std::shared_ptr<Sdk::Testing::RecordingSystemLinks> links =
        std::make_shared<Sdk::Testing::RecordingSystemLinks>();
    std::shared_ptr<ScriptedDeveloperTools> developerTools;
    int closes = 0;
};

}  // namespace SettingsTest
