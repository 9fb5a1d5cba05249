#pragma once
// Explains why the app needs the microphone or the camera and leads a parent to the platform's
// permission request. Callers enqueue it on "RootModalsNavigator" with GetContextDecorator and
// await GetPermissionStatus on the instance: true once a granted status was processed, delivered
// after the modal has disappeared.
//
// When it starts it closes itself at once if the permission is already held, fills its texts and
// picture from the settings entry of its permission, and hides its close buttons for the
// remote-configured "recordAndSpeechPermissionCloseButtonDelay" seconds (0 when not configured).
// The allow button asks the platform; the outcome is read when the app gets the focus back (the
// platform dialog or the settings page takes it away): granted, or declined on a modal that is not
// forced, closes the modal. Every way of closing removes this modal only, never another one
// showing after it. Events: "permission_modal" / "shown", "allow_pressed", "accept", "decline",
// "close_pressed", with "permission_type" and "placement".
#include <memory>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "async/task.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/render_assets.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "foundation/services/permissions/permission_type.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "ui/modals/default_modal.h"
#include "ui/navigation/navigation_types.h"

namespace UI::Root::ModalsNavigator::Modals {

class PermissionRequestModal : public Components::DefaultModal::DefaultModal {
  public:
    using PermissionType = Services::Permissions::PermissionType;

    static constexpr char IS_FORCE_REQUEST[] = "PermissionRequestModal/IS_FORCE_REQUEST";
    static constexpr char SOURCE[] = "PermissionRequestModal/SOURCE";

    // What the modal shows for one permission.
    struct Settings {
        PermissionType type = PermissionType::Camera;
        std::shared_ptr<Engine::Sprite> sprite;
        std::string headerText;
        std::string descriptionText;
    };

    // Binds the permission type (by type), the force flag and the source (placement) for Enqueue.
    static Zorbin::Navigation::ContextDecorator GetContextDecorator(PermissionType permissionType,
                                                                    std::string source, bool force);

    // Completes once the modal has disappeared, with the last status it processed.
    Async::Task<bool> GetPermissionStatus();

    // Set by the modal's template.
    void SetContent(Engine::Ref<Engine::UI::Text> header, Engine::Ref<Engine::UI::Text> desctiption,
                    Engine::Ref<Engine::UI::Image> image, Engine::Ref<Engine::UI::Button> modalButton,
                    std::vector<Settings> settings);

    void Inject(Di::Container& container) override;
    void OnDisappear(Action onComplete) override;

  protected:
    void Start() override;
    void OnDestroy() override;
    void HandleCloseButtonClick() override;

  private:
    static constexpr const char* kCloseButtonDelayKey = "recordAndSpeechPermissionCloseButtonDelay";

    Async::Task<> StartAsync();
    void ShowSettings();
    void OnAllowClick();
    Async::Task<> RequestPermissionAsync();
    void OnAppStateChange(const Services::AppState::AppStateChangeSignal& signal);
    void SetCloseButtonsActive(bool active);
    void TrackModalEvent(const std::string& action);
    void CompleteResult();

    Engine::Ref<Engine::UI::Text> _header, _desctiption;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::UI::Button> _modalButton;
    std::vector<Settings> _settings;

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Services::Permissions::IPermissionService> _permissionService;

    PermissionType _permissionType = PermissionType::Camera;
    std::string source;
    bool _force = false;
    bool _status = false;
    bool _subscribed = false;
    Async::CompletionSource<bool> _permissionRequestTCS;
};

}  // namespace UI::Root::ModalsNavigator::Modals
