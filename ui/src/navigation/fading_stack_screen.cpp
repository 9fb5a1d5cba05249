/*
 * Adds fade and slide transitions to a stack screen. The lifecycle overrides start coroutines that
 * play the transition and then call the StackScreen step with onComplete, so the callback waits
 * for the animation. _transitionType decides whether the screen fades in on appearing or on
 * becoming active, and whether it fades out on becoming inactive; disappearing fades out in either
 * case. The coroutines hold a strong reference to the screen and stop before the base step if it
 * was destroyed.
 */
#include "ui/navigation/fading_stack_screen.h"

#include <utility>
#include <vector>

#include "async/when_all.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "ui/navigation/stack_navigator.h"

namespace Zorbin::Navigation {

Utils::Events::InvokableEvent<Engine::Ref<FadingStackScreen>>& FadingStackScreen::OnNewScreenActivated() {
    // One event shared by all fading screens, created on first use.
    static Utils::Events::InvokableEvent<Engine::Ref<FadingStackScreen>> event;
    return event;
}

void FadingStackScreen::OnAppear(Action onComplete) {
    AppearAsync(std::move(onComplete)).Forget();
}

void FadingStackScreen::OnDisappear(Action onComplete) {
    DisappearAsync(std::move(onComplete)).Forget();
}

void FadingStackScreen::OnBecameActive(Action onComplete) {
    BecameActiveAsync(std::move(onComplete)).Forget();
}

void FadingStackScreen::OnBecameInactive(Action onComplete) {
    BecameInactiveAsync(std::move(onComplete)).Forget();
}

Async::Task<> FadingStackScreen::Show() {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    Prepare();
    GameObject().SetActive(true);
    _canvasGroup->SetInteractable(true);
    _canvasGroup->SetAlpha(0);
    // Starts VERTICAL_OFFSET away from the resting place and slides back to it, while Hide makes
    // the same move in reverse.
    _rectTransform->SetAnchoredPosition(_restPosition + Engine::Vector2(0, VERTICAL_OFFSET));
    co_await RunTransition(1, _restPosition.y, true, token);
}

Async::Task<> FadingStackScreen::Hide() {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    Prepare();
    // Turned off before the fade starts, so a screen on its way out takes no more presses.
    _canvasGroup->SetInteractable(false);
    // Sets the full starting state, so a hide that follows an unfinished show begins from the
    // resting position.
    _canvasGroup->SetAlpha(1);
    _rectTransform->SetAnchoredPosition(_restPosition);
    co_await RunTransition(0, _restPosition.y + VERTICAL_OFFSET, false, token);
}

Async::Task<> FadingStackScreen::RunTransition(float alpha, float y, bool show,
                                               Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    // The fade, the slide and the optional background run side by side over FADE_DURATION, and the
    // method returns when the last one is done.
    std::vector<Async::Task<>> parts;
    parts.push_back(
        Tween::AwaitCompletion(Tween::To(_canvasGroup, &Engine::UI::CanvasGroup::Alpha,
                                         &Engine::UI::CanvasGroup::SetAlpha, alpha, FADE_DURATION),
                               token));
    parts.push_back(Tween::AwaitCompletion(Tween::DOAnchorPosY(_rectTransform, y, FADE_DURATION), token));
    if (IBlurredBackground* background = Background())
        parts.push_back(show ? background->Show(FADE_DURATION) : background->Hide(FADE_DURATION));
    co_await Async::WhenAll(std::move(parts));
    token.ThrowIfCancellationRequested();
}

Async::Task<> FadingStackScreen::AppearAsync(Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    Prepare();
    // A duration of zero puts the background in its hidden state at once, ready for Show to bring
    // it in.
    if (IBlurredBackground* background = Background()) co_await background->Hide(0);
    if (_transitionType == TransitionType::InAppearingOutDisappear) co_await Show();
    // If the screen was destroyed during the wait, this throws, and neither the base step nor
    // onComplete runs.
    token.ThrowIfCancellationRequested();
    StackScreen::OnAppear(std::move(onComplete));
}

Async::Task<> FadingStackScreen::BecameActiveAsync(Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    // The object must be on before the fade; a previous BecameInactiveAsync may have switched it
    // off.
    GameObject().SetActive(true);
    // Sent before the fade, so listeners hear of the new screen as it starts to show.
    OnNewScreenActivated().Invoke(Engine::Ref<FadingStackScreen>(this));
    if (_transitionType == TransitionType::InOutOnActivity) co_await Show();
    token.ThrowIfCancellationRequested();
    StackScreen::OnBecameActive(std::move(onComplete));
}

Async::Task<> FadingStackScreen::BecameInactiveAsync(Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    // A screen that has already begun to disappear plays its hide there, and _isDisappeared
    // prevents a second one.
    if (!_isDisappeared && _transitionType == TransitionType::InOutOnActivity) co_await Hide();
    token.ThrowIfCancellationRequested();
    // An InOutOnActivity screen has faded out and is switched off regardless of the flag. The
    // other type stays on just when _leaveEnabledAfterHide is set.
    if (!_leaveEnabledAfterHide || _transitionType == TransitionType::InOutOnActivity)
        GameObject().SetActive(false);
    StackScreen::OnBecameInactive(std::move(onComplete));
}

Async::Task<> FadingStackScreen::DisappearAsync(Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    if (auto navigator = Navigator()) {
        // Switches on the navigator's current screen before this one fades, so there is something
        // to see beneath it. This is limited to InAppearingOutDisappear; a screen of the other
        // type fades in when it becomes active. A destroyed screen or one of another class gives
        // null and is skipped.
        auto below = navigator->Current().Lock();
        auto* fading = dynamic_cast<FadingStackScreen*>(below.get());
        if (fading && fading->_transitionType == TransitionType::InAppearingOutDisappear)
            fading->GameObject().SetActive(true);
    }
    // Set before the wait so that a BecameInactiveAsync running meanwhile already sees it.
    _isDisappeared = true;
    co_await Hide();
    token.ThrowIfCancellationRequested();
    StackScreen::OnDisappear(std::move(onComplete));
}

void FadingStackScreen::Prepare() {
    if (!_rectTransform.IsAssigned()) {
        _rectTransform = GetComponent<Engine::RectTransform>();
        // Recorded once, before any transition moves the screen. Reading it again mid-slide would
        // take a shifted position as the resting place, and the screen would drift.
        _restPosition = _rectTransform->AnchoredPosition();
    }
    if (!_canvasGroup.IsAssigned()) {
        _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
        // Adds a canvas group when the object has none, so the fades can rely on one.
        if (!_canvasGroup.IsAssigned()) _canvasGroup = GameObject().AddComponent<Engine::UI::CanvasGroup>();
    }
}

IBlurredBackground* FadingStackScreen::Background() const {
    auto background = _blurredBackground.Lock();
    // Gives null when no background is set, when it was destroyed or when it does not implement
    // the interface; callers then leave the background step out.
    return dynamic_cast<IBlurredBackground*>(background.get());
}

}  // namespace Zorbin::Navigation
