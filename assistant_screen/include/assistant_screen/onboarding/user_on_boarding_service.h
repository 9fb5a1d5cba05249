#pragma once
// The onboarding service: six save packages (the personalisation record and five flags), the
// remote settings read once at Bootstrap, and the parents' questionnaire on the overlay stack.
//
// The child's data is written by parents and goes into the chat's instructions, so the setters
// keep it within the instructions' limits, without control characters or braces, and it never
// reaches a log line or an analytics event. A deletion clears the packages and saves at once, so
// the device copy and the backend's copy lose the data now rather than at the next loss of focus.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "assistant_screen/onboarding/personalization_data.h"
#include "di/injection.h"
#include "di/installer.h"
#include "engine/disposable.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "profile/backend/backend_service.h"
#include "profile/saving/i_saving_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Services::UserOnBoarding {

class UserOnBoardingService final : public IUserOnBoardingService {
  public:
    using Interfaces = Di::Interfaces<IUserOnBoardingService>;
    // The store is asked to save after a deletion when it is the backend-backed one.
    using Inject =
        Di::Args<RemoteConfig::IRemoteConfigService, SavingService::ISavingService,
                 Di::Optional<Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::OverlayScreens>>,
                 Di::Optional<Backend::BackendService>>;

    static constexpr const char* PERSONALIZATION_DATA = "UserOnBoarding/PERSONALIZATION_DATA";
    static constexpr const char* IS_ONBOARDING_PASSED = "UserOnBoarding/IS_ONBOARDING_PASSED";
    static constexpr const char* IS_ONBOARDING_SKIPPED = "UserOnBoarding/IS_ONBOARDING_SKIPPED";
    static constexpr const char* IS_ONBOARDING_STARTED = "UserOnBoarding/IS_ONBOARDING_STARTED";
    static constexpr const char* DO_NOT_SHOW_AFTER_UPDATE = "UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE";
    static constexpr const char* IS_WAS_GREET_ONBOARDING = "UserOnBoarding/IS_WAS_GREET_ONBOARDING";
    static constexpr const char* DEFAULT_CHILD_NAME = "Friend";

    UserOnBoardingService(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                          std::shared_ptr<SavingService::ISavingService> savingService,
                          std::shared_ptr<Zorbin::Navigation::StackNavigator> overlayNavigator = nullptr,
                          std::shared_ptr<Backend::BackendService> backendService = nullptr);

    Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const override { return _placement; }
    std::string DefaultChildName() const override { return DEFAULT_CHILD_NAME; }

    std::string ChildName() const override;
    void SetChildName(std::string value) override;
    std::string ParentWishes() const override;
    void SetParentWishes(std::string value) override;
    std::int32_t ChildAge() const override;
    void SetChildAge(std::int32_t value) override;
    std::vector<std::string> Topics() const override;
    void SetTopics(std::vector<std::string> value) override;
    // The record as stored, absent fields included; none before Bootstrap.
    std::optional<PersonalizationData> Personalization() const;

    bool IsOnBoardingPassed() const override { return Flag(_passed); }
    void SetIsOnBoardingPassed(bool value) override { SetFlag(_passed, value); }
    bool IsOnBoardingSkipped() const override { return Flag(_skipped); }
    void SetIsOnBoardingSkipped(bool value) override { SetFlag(_skipped, value); }
    bool IsOnBoardingEnabled() const override { return _enabled; }
    void SetIsOnBoardingEnabled(bool value) override { _enabled = value; }
    bool IsOnBoardingStarted() const override { return Flag(_started); }
    void SetIsOnBoardingStarted(bool value) override { SetFlag(_started, value); }
    bool IsWasGreetOnBoarding() const override { return Flag(_greetPlayed); }
    void SetIsWasGreetOnBoarding(bool value) override { SetFlag(_greetPlayed, value); }
    bool DoNotShowAfterUpdate() const override { return Flag(_doNotShowAfterUpdate); }
    bool IsOnBoardingCanBeShowed() const override;

    void Bootstrap() override;
    void DeletePersonalizationData() override;
    Async::Task<> StartOnboarding() override;
    void RequestPersonalization() override { _onPersonalizeRequest.Invoke(); }
    Utils::Events::Event<>& DataUpdated() override { return _dataUpdated; }
    Utils::Events::Event<>& OnPersonalizeRequest() override { return _onPersonalizeRequest; }
    std::optional<std::string> GetEmotionByStep(GreetOnBoardingStep step) const override;

    // "OnStart", "OnGreet" (exact case) or a number; OnStart for any other text.
    static Services::UserOnBoarding::OnBoardingPlacement ParsePlacement(const std::string& text);

  private:
    using FlagPackage = std::shared_ptr<SavingService::ISaveContainer<bool>>;
    static bool Flag(const FlagPackage& package) { return package && package->Item(); }
    static void SetFlag(const FlagPackage& package, bool value);
    PersonalizationData& Record();
    void ReadRemoteSettings();
    Async::Task<> RunQuestionnaire();
    void SaveNow();

    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<SavingService::ISavingService> _savingService;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _overlayNavigator;
    std::shared_ptr<Backend::BackendService> _backendService;

    std::shared_ptr<SavingService::ISaveContainer<PersonalizationData>> _personalization;
    FlagPackage _passed, _skipped, _started, _doNotShowAfterUpdate, _greetPlayed;
    Services::UserOnBoarding::OnBoardingPlacement _placement =
        Services::UserOnBoarding::OnBoardingPlacement::OnStart;
    bool _enabled = false;
    std::optional<std::vector<Configs::OnBoardingStepToEmotion>> _stepToEmotion;
    Utils::Events::InvokableEvent<> _dataUpdated;
    Utils::Events::InvokableEvent<> _onPersonalizeRequest;
};

// Binds the service as one non-lazy instance. The age-gate presenter it shares with the greeting
// and the settings is the root UI's (UI::Shell::AgeCheck::AgeCheckInstaller).
class UserOnBoardingServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::UserOnBoarding
