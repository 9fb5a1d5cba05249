/*
 * Plays the entrance and exit of a modal, listens to its close buttons and can take the modal out
 * of the navigator's queue. On appearing, the background is shown while the popup slides and fades
 * in; on disappearing, the same parts go the other way. The base class gets the completion
 * callback after the popup's fade.
 */
#include "ui/modals/default_modal.h"

#include "engine/objects/rect_transform.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"
#include "ui/navigation/queue_navigator.h"

namespace UI::Root::ModalsNavigator::Components::DefaultModal {

void DefaultModal::Start() {
    for (const auto& button : _closeButtons)
        if (auto alive = button.Lock())
            alive->OnClick().AddListener({this, &DefaultModal::OnCloseButtonClick});
}

void DefaultModal::OnDestroy() {
    for (const auto& button : _closeButtons)
        if (auto alive = button.Lock())
            alive->OnClick().RemoveListener({this, &DefaultModal::OnCloseButtonClick});
    QueueScreen::OnDestroy();
}

void DefaultModal::HandleCloseButtonClick() {
    DequeueSelf();
}

bool DefaultModal::DequeueSelf() {
    auto navigator = Navigator();
    // False without a navigator; otherwise the result of its Dequeue.
    return navigator && navigator->Dequeue(Engine::Ref<Zorbin::Navigation::QueueScreen>(this));
}

void DefaultModal::OnAppear(Action onComplete) {
    AppearAsync(std::move(onComplete)).Forget();
}

void DefaultModal::OnDisappear(Action onComplete) {
    DisappearAsync(std::move(onComplete)).Forget();
}

Async::Task<> DefaultModal::AppearAsync(Action onComplete) {
    // OnAppear keeps no task, so the flow itself holds the modal across the wait.
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    if (auto background = _background.Lock()) background->Show(FADE_DURATION).Forget();
    Engine::Ref<Engine::RectTransform> popup = _popup->GetComponent<Engine::RectTransform>();
    // The slide has to start from the displaced place, wherever the popup was left.
    popup->SetAnchoredPosition({0, VERTICAL_DISPLACE});
    Tween::DOAnchorPosY(popup, _lowerModal ? LOWER_MODAL_OFFSET : VERTICAL_DISPLACE_INACTIVE, MOVE_DURATION);
    // The fade alone is awaited; the slide and the background run beside it. If the modal is
    // destroyed meanwhile, the wait ends as cancelled and the callback is not passed on.
    co_await Tween::AwaitCompletion(
        Tween::DOFade(_popupCanvasGroup, CANVAS_GROUP_ALPHA_ACTIVE, FADE_DURATION), token);
    QueueScreen::OnAppear(std::move(onComplete));
}

Async::Task<> DefaultModal::DisappearAsync(Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    if (auto background = _background.Lock()) background->Hide(FADE_DURATION).Forget();
    Engine::Ref<Engine::RectTransform> popup = _popup->GetComponent<Engine::RectTransform>();
    // No start is set here, so the popup leaves from where it stands.
    Tween::DOAnchorPosY(popup, VERTICAL_DISPLACE, MOVE_DURATION);
    co_await Tween::AwaitCompletion(
        Tween::DOFade(_popupCanvasGroup, CANVAS_GROUP_ALPHA_INACTIVE, FADE_DURATION), token);
    QueueScreen::OnDisappear(std::move(onComplete));
}

}  // namespace UI::Root::ModalsNavigator::Components::DefaultModal
