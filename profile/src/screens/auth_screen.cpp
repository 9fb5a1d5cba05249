/*
 * Runs the sign-in and reports its outcome once through _completionSource. An attempt registers
 * with the backend if needed, authenticates with the social service, lets the backend check and
 * apply remote data, and then binds the social platform. Failures lead to the error page, from
 * which the same attempt can be started again, while success or closing completes the result and
 * leaves the screen. _attemptRunning blocks a second attempt, and _closed tells a waiting one to
 * stop.
 */
#include "profile/screens/auth_screen.h"

#include <exception>
#include <utility>

#include "di/container.h"
#include "engine/log.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Auth {

// Attempt uses both services without a null check, so injection has to come before the first tap.
void AuthScreen::Inject(Di::Container& container) {
    IAuthScreen::Inject(container);
    _backendService = container.Resolve<Services::Backend::IBackendService>();
    _socialService = container.Resolve<Services::Social::ISocialService>();
}

void AuthScreen::Awake() {
    if (_parts.authButton) _parts.authButton->OnClick().AddListener({this, &AuthScreen::StartAttempt});
    // Retry runs the same handler as the first button, so an attempt begins from the top each
    // time.
    if (_parts.retryButton) _parts.retryButton->OnClick().AddListener({this, &AuthScreen::StartAttempt});
    if (_parts.closeButton) _parts.closeButton->OnClick().AddListener({this, &AuthScreen::Close});
    if (_parts.errorContainer) _parts.errorContainer->SetActive(false);
    if (_parts.commonContainer) _parts.commonContainer->SetActive(true);
}

void AuthScreen::OnDestroy() {
    // The object and method pairs must match those added in Awake for the listeners to be found.
    if (_parts.authButton) _parts.authButton->OnClick().RemoveListener({this, &AuthScreen::StartAttempt});
    if (_parts.retryButton) _parts.retryButton->OnClick().RemoveListener({this, &AuthScreen::StartAttempt});
    if (_parts.closeButton) _parts.closeButton->OnClick().RemoveListener({this, &AuthScreen::Close});
    // Whoever awaits the sign-in is never left waiting for a screen that is gone.
    _closed = true;
    Complete(/*hasError=*/true);
}

void AuthScreen::StartAttempt() {
    if (_attemptRunning || _closed) return;
    Attempt().Forget();
}

Async::Task<> AuthScreen::Attempt() {
    // Keeps the screen object alive while the coroutine waits, even if the screen is destroyed
    // meanwhile.
    auto self = Engine::StrongRef(this);
    _attemptRunning = true;
    SetAttemptButtonsInteractable(false);
    try {
        // A retry skips registration once the backend reports that it is authenticated.
        if (!_backendService->IsAuthenticated()) {
            const std::string token = co_await _backendService->Register();
            Engine::Debug::Log("[Auth] register token received");
            // Repeated after each of the four service calls, because the screen can be closed
            // during the wait. The steps that follow are then not started.
            if (!StillWanted()) co_return;
            if (token.empty()) {
                ShowErrorScreen({});
                co_return;
            }
        }
        std::string id;
        try {
            id = co_await _socialService->Authenticate();
        } catch (const Async::OperationCanceledException&) {
            // Passes cancellation to the outer handler, which shows no error page; the general
            // handler below would treat it as a failed sign-in.
            throw;
        } catch (const std::exception& error) {
            // The error is logged and id stays empty, so the test below leads to the error page
            // without words.
            Engine::Debug::Log(std::string("[Auth] authenticate exception ") + error.what());
        }
        if (!StillWanted()) co_return;
        Engine::Debug::Log("[Auth] social id " + id);
        if (id.empty() || id == UnknownId) {
            ShowErrorScreen({});
            co_return;
        }
        const auto type = co_await _backendService->CheckAndApplyRemoteData(true, true);
        // Kept for Complete, which copies it into the result. If binding fails afterwards and the
        // parent closes the screen, the result still says that remote data was applied.
        if (type == Services::Backend::SavedProfileType::Remote) remoteDataApplied = true;
        if (!StillWanted()) co_return;
        co_await _backendService->BindSocialPlatform();
        if (!StillWanted()) co_return;
        _attemptRunning = false;
        // Set before the pop, so that a tap on the close button while the screen slides away does
        // not pop again.
        _closed = true;
        PopIfOnTop();
        Complete(/*hasError=*/false);
    } catch (const Async::OperationCanceledException&) {
        _attemptRunning = false;
    } catch (const std::exception& error) {
        Engine::Debug::Log(std::string("[Auth] exception ") + error.what());
        // Here the exception's own text reaches the page, unlike the empty token or id above.
        if (StillWanted()) ShowErrorScreen(error.what());
    }
}

bool AuthScreen::StillWanted() const {
    if (_closed) Engine::Debug::Log("[Auth] the sign-in screen was closed; the attempt ends");
    return !_closed;
}

// Ends the attempt and makes both buttons usable again. An empty message shows the big picture
// alone; otherwise the text appears with the small icon.
void AuthScreen::ShowErrorScreen(const std::string& message) {
    _attemptRunning = false;
    if (_parts.commonContainer) _parts.commonContainer->SetActive(false);
    const bool hasText = !message.empty();
    if (_parts.errorText) {
        _parts.errorText->SetText(message);
        _parts.errorText->GameObject().SetActive(hasText);
    }
    if (_parts.errorIconSmall) _parts.errorIconSmall->GameObject().SetActive(hasText);
    if (_parts.errorIconBig) _parts.errorIconBig->GameObject().SetActive(!hasText);
    if (_parts.errorContainer) _parts.errorContainer->SetActive(true);
    SetAttemptButtonsInteractable(true);
}

void AuthScreen::SetAttemptButtonsInteractable(bool interactable) {
    if (_parts.authButton) _parts.authButton->SetInteractable(interactable);
    if (_parts.retryButton) _parts.retryButton->SetInteractable(interactable);
}

// The first result stands. The call from OnDestroy therefore changes nothing once Close or a
// successful attempt has answered.
void AuthScreen::Complete(bool hasError) {
    _completionSource.TrySetResult(AuthResult{hasError, remoteDataApplied});
}

void AuthScreen::Close() {
    // Completing the result or popping may release the screen, and members are still used after
    // the first of these.
    auto self = Engine::StrongRef(this);
    if (_closed) return;
    // An attempt still in progress sees this at its next StillWanted check.
    _closed = true;
    Complete(/*hasError=*/true);
    PopIfOnTop();
}

void AuthScreen::PopIfOnTop() {
    // Pop takes the top, whichever screen that is.
    auto navigator = Navigator();
    if (!navigator) return;
    auto current = navigator->Current();
    // With another screen on top nothing is popped, and this one stays in the stack.
    if (current.IsAlive() && current.Identity() == Engine::Ref<StackScreen>(this).Identity())
        navigator->Pop();
}

void AuthScreen::OnBecameActive(Zorbin::Navigation::Action onComplete) {
    // Back from under a screen that was pushed over it during the attempt.
    if (!GameObject().ActiveSelf()) {
        // Hide left the object inactive, so it is switched on before the slide plays. A screen
        // that is already active does not replay it.
        GameObject().SetActive(true);
        if (_parts.offsetAnimation) _parts.offsetAnimation->Play();
    }
    IAuthScreen::OnBecameActive(std::move(onComplete));
}

void AuthScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    Hide(std::move(onComplete)).Forget();
}

Async::Task<> AuthScreen::Hide(Zorbin::Navigation::Action onComplete) {
    auto self = Engine::StrongRef(this);
    try {
        if (_parts.offsetAnimation) co_await _parts.offsetAnimation->PlayBackwardsAsync();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    // Also after a failed animation: the navigator waits for this step.
    GameObject().SetActive(false);
    IAuthScreen::OnBecameInactive(std::move(onComplete));
}

}  // namespace UI::Auth
