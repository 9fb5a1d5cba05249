/*
 * Implements an on/off control and the group that keeps its members exclusive. The reference in
 * _group says which group a toggle should belong to, while _joined points at the one it is
 * registered with; JoinGroup keeps the two sides in step. Set changes the value and asks the
 * joined group, which may switch other toggles off or keep this one on.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/objects/instantiate.h"

namespace Engine::UI {

void Toggle::SetGraphic(Ref<UI::Graphic> graphic) {
    _graphic = std::move(graphic);
    PlayEffect(true);
}

// An inactive toggle only stores the reference; OnEnable joins later.
void Toggle::SetGroup(Ref<ToggleGroup> group) {
    _group = std::move(group);
    if (IsActive()) JoinGroup(_group.Lock().get());
}

// Leaves the old group before entering the new one, so a toggle is not listed in both. A toggle
// that joins while on switches the other members off.
void Toggle::JoinGroup(ToggleGroup* group) {
    if (*_joined == group) return;
    if (*_joined) (*_joined)->UnregisterToggle(*this);
    *_joined = group;
    if (group) {
        group->RegisterToggle(*this);
        if (_isOn && group->IsActive()) group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    // Stored before the group is asked. AnyTogglesOn must already see the new value, and when this
    // toggle goes on, the others find one on and may go off.
    _isOn = on;
    ToggleGroup* group = *_joined;
    if (group && group->IsActive() && IsActive()) {
        // Switching off the last active toggle is undone when the group requires one: none is left
        // on, so the value returns to true.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    PlayEffect(_toggleTransition == ToggleTransition::None);
    // Listeners get the value the group settled on, which may differ from `on`.
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect(bool instant) {
    auto graphic = _graphic.Lock();
    if (!graphic) return;
    graphic->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    _graphic = map.Map(_graphic);
    _group = map.Map(_group);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(_group.Lock().get());
    PlayEffect(true);
}

// Leaves the group first, so a disabled toggle no longer counts as one of its active members.
void Toggle::OnDisable() {
    JoinGroup(nullptr);
    Selectable::OnDisable();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles->begin(), _toggles->end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (Toggle* t : *_toggles)
        if (t->IsOn()) on.emplace_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = _allowSwitchOff;
    // Lifted for the loop, because otherwise Set would switch the last toggle straight back on.
    _allowSwitchOff = true;
    auto toggles = *_toggles;
    for (Toggle* t : toggles) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Works on a copy: switching a toggle off can run callbacks that join or leave the group,
    // which would invalidate the iteration.
    auto toggles = *_toggles;
    for (Toggle* t : toggles) {
        if (t == &toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

// Registering twice has no effect, so a toggle appears once in the list.
void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(_toggles->begin(), _toggles->end(), &toggle) == _toggles->end())
        _toggles->push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(*_toggles, &toggle);
}

void ToggleGroup::OnDisable() {
    // Each JoinGroup call erases its toggle from the live list, so the loop needs a copy.
    auto toggles = *_toggles;
    for (Toggle* t : toggles) t->JoinGroup(nullptr);
}

}  // namespace Engine::UI
