#pragma once
// The sign-in screen: one tap runs the whole attempt (registration when the device has no token,
// the platform sign-in, the remote profile check, the binding); it closes itself on success and
// shows an error page from which the parent may retry or close.
//
// One attempt runs at a time, and closing ends it: an attempt that comes back after the close
// takes no further step (no remote check, no save selection, no binding, no second pop). The
// screen shows itself again when a screen pushed over it during the attempt (the save selection)
// goes, so its error page and close button stay reachable, and a screen that goes away without
// being closed still completes CompletionSource() with an error.
#include <memory>
#include <string>

#include "async/task.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/backend/i_backend_service.h"
#include "profile/screens/i_auth_screen.h"
#include "profile/social/i_social_service.h"
#include "ui/components/animations/component_animations.h"

namespace UI::Auth {

class AuthScreen final : public IAuthScreen {
  public:
    static constexpr const char* FirstTryKey = "GameCenterAuth_IsFirstTry";

    void Inject(Di::Container& container) override;

    // Template fields.
    struct Parts {
        Engine::Ref<UI::Animations::ComponentOffsetAnimation> offsetAnimation;
        Engine::Ref<Engine::UI::Button> authButton;
        Engine::Ref<Engine::UI::Button> retryButton;
        Engine::Ref<Engine::UI::Button> closeButton;
        Engine::Ref<Engine::GameObject> errorContainer;
        Engine::Ref<Engine::UI::Image> errorIconSmall;
        Engine::Ref<Engine::UI::Image> errorIconBig;
        Engine::Ref<Engine::GameObject> commonContainer;
        Engine::Ref<Engine::UI::Text> errorText;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const noexcept { return _parts; }

    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void StartAttempt();
    void Close();
    void PopIfOnTop();
    Async::Task<> Attempt();
    // False once the screen was closed or destroyed: the attempt then ends where it stands.
    bool StillWanted() const;
    void ShowErrorScreen(const std::string& message);
    void SetAttemptButtonsInteractable(bool interactable);
    void Complete(bool hasError);
    Async::Task<> Hide(Zorbin::Navigation::Action onComplete);

    Parts _parts;
    std::shared_ptr<Services::Backend::IBackendService> _backendService;
    std::shared_ptr<Services::Social::ISocialService> _socialService;
    bool remoteDataApplied = false;
    bool _attemptRunning = false;
    bool _closed = false;
};

}  // namespace UI::Auth
