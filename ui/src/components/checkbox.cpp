/*
 * Keeps a check mark in step with an on/off state that a button click flips. Awake and Toggle both
 * go through SetStatus, which stores the state, tells listeners of a change unless silent, and
 * then shows or animates the mark. The click listener added in Awake is taken off again in
 * OnDestroy.
 */
#include "ui/components/checkbox.h"

#include "engine/math/vector3.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Components {

Checkbox::Checkbox(bool isInitialyActive, Engine::Ref<Engine::UI::Button> buttonComponent,
                   Engine::Ref<Engine::UI::Image> checkImage)
    : _isInitialyActive(isInitialyActive),
      _buttonComponent(std::move(buttonComponent)),
      _checkImage(std::move(checkImage)) {}

void Checkbox::Awake() {
    SetStatus(_isInitialyActive, true, false);
    _buttonComponent->OnClick().AddListener({this, &Checkbox::Toggle});
}

void Checkbox::OnDestroy() {
    if (auto alive = _buttonComponent.Lock()) alive->OnClick().RemoveListener({this, &Checkbox::Toggle});
}

void Checkbox::Toggle() {
    SetStatus(!_isActive, false, true);
}

void Checkbox::SetStatus(bool isActive, bool silent, bool animated) {
    const bool changed = isActive != _isActive;
    _isActive = isActive;
    if (changed && !silent) _onStatusChange.Invoke(isActive);

    Engine::Ref<Engine::Transform> mark(_checkImage->Transform());
    // A pop cut short leaves the mark part-sized, so it is stopped before the scale goes back to
    // full.
    Tween::Kill(mark);
    mark->SetLocalScale(Engine::Vector3(1, 1, 1));
    if (!(animated && changed)) {
        ShowCheckMark();
        return;
    }
    _checkImage->GameObject().SetActive(true);
    const Engine::Vector3 zero(0, 0, 0), one(1, 1, 1);
    auto pop = isActive
                   ? Tween::DOScale(mark, one, kCheckMarkDuration)->From(zero)->SetEase(Tween::Ease::OutBack)
                   : Tween::DOScale(mark, zero, kCheckMarkDuration)->From(one)->SetEase(Tween::Ease::InBack);
    Engine::Ref<Checkbox> self(this);
    // A shrinking mark has to stay active until the pop ends, so hiding waits for the completion,
    // which reads the state of that moment.
    pop->OnComplete([self] {
        if (auto alive = self.Lock()) alive->ShowCheckMark();
    });
}

void Checkbox::ShowCheckMark() {
    _checkImage->GameObject().SetActive(_isActive);
}

}  // namespace UI::Components
