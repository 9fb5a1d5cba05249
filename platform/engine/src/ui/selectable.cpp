/*
 * Keeps pointer and selection flags for a UI control and shows the resulting state on a target
 * graphic. Event handlers and setters change one field, then go through
 * EvaluateAndTransitionToSelectionState, which derives a single state and hands it to
 * DoStateTransition. Enabling and disabling skip that path and apply their state at once, without
 * a fade.
 */
#include "engine/ui/selectable.h"

#include "engine/objects/instantiate.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace Engine::UI {

// A control that can no longer be used must not stay selected, so it gives up the event system's
// selection before its new look is worked out.
void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    if (!interactable && EventSystem::Current() &&
        EventSystem::Current()->CurrentSelectedGameObject().Lock().get() == &GameObject())
        EventSystem::Current()->SetSelectedGameObject(nullptr);
    EvaluateAndTransitionToSelectionState();
}

// Needs both the control's own flag and the permission of its canvas groups, so a control can be
// disabled while its own flag is still true.
bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::GroupsAllowInteraction(GameObject());
}

void Selectable::SetTransition(Selectable::Transition transition) {
    _transition = transition;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetSpriteState(const UI::SpriteState& state) {
    _spriteState = state;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
    _targetGraphic = std::move(graphic);
    EvaluateAndTransitionToSelectionState();
}

// The order of the tests is the priority. Several flags can hold at once: a control both selected
// and hovered shows Selected, pressing it shows Pressed, and losing interactability hides them all
// behind Disabled.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (_state->hasSelection) return SelectionState::Selected;
    if (IsHighlighted()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Does nothing while the event system is already changing its selection, so a call from inside a
// selection callback cannot nest a second change.
void Selectable::Select() {
    auto* events = EventSystem::Current();
    if (!events || events->AlreadySelecting()) return;
    events->SetSelectedGameObject(&GameObject());
}

// Selection comes before the press flag and is skipped when navigation is None. The flag is set
// even on a control that cannot be used; CurrentSelectionState tests Disabled first, so such a
// press does not show.
void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable() && _navigation != NavigationMode::None && EventSystem::Current())
        EventSystem::Current()->SetSelectedGameObject(&GameObject(), &eventData);
    _state->pointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

// Filters on the same button as OnPointerDown, so releasing another button does not end a left
// press.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _state->pointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

// Hovering is tracked for uninteractable controls too, so the flag is already right if they become
// usable under the pointer.
void Selectable::OnPointerEnter(PointerEventData&) {
    _state->pointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _state->pointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    _state->hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    _state->hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::RemapReferences(const CloneMap& map) {
    _targetGraphic = map.Map(_targetGraphic);
}

// Keeps a graphic that was assigned beforehand and otherwise takes the one on the same object.
// With neither, transitions have nothing to act on and return early.
void Selectable::Awake() {
    if (!_targetGraphic.IsAssigned()) _targetGraphic = GetComponent<Graphic>();
}

// Starts from clean flags, since a press or hover from before may have ended unseen. Selection is
// different: the event system may already hold this object, so it is asked directly instead of
// waiting for OnSelect.
void Selectable::OnEnable() {
    *_state = PointerState{};
    if (auto* events = EventSystem::Current();
        events && events->CurrentSelectedGameObject().Lock().get() == &GameObject())
        _state->hasSelection = true;
    DoStateTransition(CurrentSelectionState(), true);
}

// Calls DoStateTransition directly because the usual path returns early on an inactive control,
// which would leave the graphic in its last tint or sprite.
void Selectable::OnDisable() {
    *_state = PointerState{};
    DoStateTransition(SelectionState::Normal, true);
}

// A group can change the answer of IsInteractable without any setter here being called.
void Selectable::OnCanvasGroupChanged() {
    EvaluateAndTransitionToSelectionState();
}

// Inactive controls are skipped; OnEnable works out their state afresh, so changes made in the
// meantime are not lost.
void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive()) return;
    DoStateTransition(CurrentSelectionState(), false);
}

// Applies a state that is already decided and does not check it. A missing or expired graphic
// makes it a no-op.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    auto graphic = _targetGraphic.Lock();
    if (!graphic) return;
    switch (_transition) {
        case Transition::ColorTint: {
            Color tint = _colors.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    tint = _colors.normalColor;
                    break;
                case SelectionState::Highlighted:
                    tint = _colors.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = _colors.pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = _colors.selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = _colors.disabledColor;
                    break;
            }
            // The multiplier scales the chosen tint for every state; an instant change is simply a
            // fade of duration 0.
            graphic->CrossFadeColor(tint * _colors.colorMultiplier, instant ? 0 : _colors.fadeDuration, true,
                                    true);
            break;
        }
        case Transition::SpriteSwap: {
            // Only an Image can take an override sprite, so other graphics are left alone.
            auto* image = dynamic_cast<Image*>(graphic.get());
            if (!image) break;
            std::shared_ptr<Sprite> sprite;
            switch (state) {
                // Leaves the sprite null, which clears the override and lets the image's own
                // sprite show again.
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    sprite = _spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = _spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = _spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = _spriteState.disabledSprite;
                    break;
            }
            image->SetOverrideSprite(std::move(sprite));
            break;
        }
        case Transition::None:
        case Transition::Animation:
            break;
    }
}

}  // namespace Engine::UI
