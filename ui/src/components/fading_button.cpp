/*
 * Shows and hides a button by fading its canvas group, with a task that ends when the fade does.
 * Hide disables the button before the fade and deactivates the object after it. Without a canvas
 * group both return a finished task at once.
 */
#include "ui/components/fading_button.h"

#include "tween/await.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"

namespace UI::Components {

void FadingButton::Awake() {
    if (!_button.IsAssigned()) _button = GetComponent<Engine::UI::Button>();
    _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

Async::Task<> FadingButton::Show(float duration) {
    _button->SetEnabled(true);
    GameObject().SetActive(true);
    if (!_canvasGroup) return Async::CompletedTask();
    // Stops a Hide still fading, which would otherwise deactivate the object just shown.
    Tween::Kill(_canvasGroup);
    _canvasGroup->SetAlpha(0);
    return Tween::AwaitCompletion(Tween::DOFade(_canvasGroup, 1, duration));
}

Async::Task<> FadingButton::Hide(float duration) {
    _button->SetEnabled(false);
    if (!_canvasGroup) return Async::CompletedTask();
    Tween::Kill(_canvasGroup);
    _canvasGroup->SetAlpha(1);
    Engine::Ref<Engine::GameObject> object(GameObject());
    auto fade = Tween::DOFade(_canvasGroup, 0, duration)->OnComplete([object] {
        if (auto alive = object.Lock()) alive->SetActive(false);
    });
    return Tween::AwaitCompletion(fade);
}

}  // namespace UI::Components
