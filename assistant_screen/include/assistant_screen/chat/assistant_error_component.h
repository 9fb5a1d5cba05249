#pragma once
// The chat's error panel: takes the bottom area's place when a request, the greeting, an answer or
// the recogniser fails, with a friendly text in the device's language (the failure's own text goes
// to the log only) and a retry button that runs what the failing flow stored in the retry action.
// The report buttons let a parent, past the age gate, mail the latest conversation to support.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assistant/i_assistant_service.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "async/task.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

// What the report needs of the device and of the platform; the app binds the service SDK's device
// properties and the platform's link opener behind it.
class IAssistantReportPlatform {
  public:
    virtual ~IAssistantReportPlatform() = default;
    // The runtime platform's member name, for example "Android".
    virtual std::string PlatformName() = 0;
    virtual std::string AdvertisingId() = 0;
    virtual std::string InstallId() = 0;
    // Hands a checked "mailto:" link to the mail app.
    virtual void OpenLink(const std::string& link) = 0;
};

class AssistantErrorComponent final : public Di::IInitializable, public System::IDisposable {
  public:
    using Ids = AssistantScreenComponentsIds;
    using Info = std::map<std::string, std::string>;
    using IAssistantService = Services::TextSpeech::IAssistantService;
    using IAnalyticsService = Services::Analytics::IAnalyticsService;
    using IRemoteConfigService = Services::RemoteConfig::IRemoteConfigService;
    using AgeCheckAlertPresenter = UI::Shell::AgeCheck::AgeCheckAlertPresenter;
    using Interfaces = Di::Interfaces<Di::IInitializable>;
    using Inject = Di::Args<
        IRemoteConfigService, IAnalyticsService, IAssistantService, AssistantRetryAction,
        Di::Id<Engine::Transform, Ids::RECORD_CONTAINER>,
        Di::Id<Engine::GameObject, Ids::FULL_TEXT_CONTAINER>, Di::Id<Engine::Transform, Ids::ERROR_CONTAINER>,
        Di::Id<Engine::Transform, Ids::USER_RESPONSE_CONTAINER>, Di::Id<Engine::UI::Text, Ids::ERROR_TEXT>,
        Di::Id<Engine::UI::Button, Ids::RETRY_BUTTON>, Di::Id<Engine::UI::Button, Ids::REPORT_BUTTON>,
        Di::Id<Engine::UI::Button, Ids::REPORT_BOTTOM_BUTTON>, AgeCheckAlertPresenter,
        IAssistantReportPlatform>;

    AssistantErrorComponent(
        std::shared_ptr<IRemoteConfigService> remoteConfigService,
        std::shared_ptr<IAnalyticsService> analyticsService,
        std::shared_ptr<IAssistantService> assistantService,
        std::shared_ptr<AssistantRetryAction> retryAction, std::shared_ptr<Engine::Transform> recordContainer,
        std::shared_ptr<Engine::GameObject> fullTextContainer,
        std::shared_ptr<Engine::Transform> errorContainer,
        std::shared_ptr<Engine::Transform> userResponseContainer, std::shared_ptr<Engine::UI::Text> errorText,
        std::shared_ptr<Engine::UI::Button> retryButton, std::shared_ptr<Engine::UI::Button> reportButton,
        std::shared_ptr<Engine::UI::Button> reportButtonBottom,
        std::shared_ptr<AgeCheckAlertPresenter> ageCheck, std::shared_ptr<IAssistantReportPlatform> platform);

    // Wires the retry button and both report buttons.
    void Initialize() override;
    // Unwires them: the buttons may outlive the container by a frame.
    void Dispose() override;

    const Engine::Ref<Engine::UI::Button>& RetryButton() const { return retryButton; }
    const Engine::Ref<Engine::Transform>& ErrorContainer() const { return errorContainer; }

    // Shows the panel in place of the request bubble and the microphone panel. `text` is the
    // failure's own text: logged, never shown (the child sees a friendly text). With a source,
    // analytics get the source and `info`.
    void ShowError(const std::string& text, std::optional<std::string> source = std::nullopt,
                   std::optional<Info> info = std::nullopt);
    // The report button beside the answers (not the bottom one).
    void SetReportButtonActive(bool isActive);

    // The text the child sees for any failure, in the device's language (English when there is
    // none for it).
    static std::string FriendlyErrorText(const std::string& language);

  private:
    void HandleRetryButtonClick();
    void HandleReportButtonClick();
    Async::Task<> Report();

    std::shared_ptr<IRemoteConfigService> remoteConfigService;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<IAssistantService> assistantService;
    std::shared_ptr<AssistantRetryAction> retryAction;
    Engine::Ref<Engine::Transform> recordContainer;
    Engine::Ref<Engine::GameObject> fullTextContainer;
    Engine::Ref<Engine::Transform> errorContainer;
    Engine::Ref<Engine::Transform> userResponseContainer;
    Engine::Ref<Engine::UI::Text> errorText;
    Engine::Ref<Engine::UI::Button> retryButton;
    Engine::Ref<Engine::UI::Button> reportButton;
    Engine::Ref<Engine::UI::Button> reportButtonBottom;
    std::shared_ptr<AgeCheckAlertPresenter> ageCheck;
    std::shared_ptr<IAssistantReportPlatform> platform;
    // One report at a time: a second tap while the gate is up does nothing.
    bool reporting = false;
};

class AssistantErrorComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantErrorComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
