/*
 * Runs a two-state switch: a click flips the state, the handle moves to the place for it and the
 * active background fades in or out. SetStatus does the work both for Awake, which sets the parts
 * without tweens, and for OnClick, which animates them.
 */
#include "ui/components/switch.h"

#include "engine/math/color.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"

namespace UI::Components {

Switch::Switch(bool isInitailyActive, Engine::Ref<Engine::UI::Image> activeBg,
               Engine::Ref<Engine::RectTransform> handler, Engine::Ref<Engine::UI::Button> button,
               Engine::Vector2 inactivePos, Engine::Vector2 activePos)
    : _inactivePos(inactivePos),
      _activePos(activePos),
      _isInitailyActive(isInitailyActive),
      _activeBg(std::move(activeBg)),
      _handler(std::move(handler)),
      _button(std::move(button)) {}

void Switch::Awake() {
    _button->OnClick().AddListener({this, &Switch::OnClick});
    SetStatus(_isInitailyActive, false);
}

void Switch::OnDestroy() {
    if (auto alive = _button.Lock()) alive->OnClick().RemoveListener({this, &Switch::OnClick});
}

void Switch::OnClick() {
    SetStatus(!_isActive, true);
}

void Switch::SetStatus(bool status, bool animated) {
    // A repeated status leaves running tweens undisturbed.
    if (status == _isActive) return;
    _isActive = status;
    const Engine::Vector2 position = status ? _activePos : _inactivePos;
    const float alpha = status ? 1.0f : 0.0f;
    // Both old tweens have to stop first: after a quick second click they would still pull towards
    // the previous state.
    Tween::Kill(_activeBg);
    Tween::Kill(_handler);
    if (animated) {
        Tween::DOFade(_activeBg, alpha, ANIMATION_DURATION);
        Tween::DOAnchorPos(_handler, position, ANIMATION_DURATION);
    } else {
        _activeBg->SetColor(Engine::Color(1, 1, 1, alpha));
        _handler->SetAnchoredPosition(position);
    }
}

}  // namespace UI::Components
