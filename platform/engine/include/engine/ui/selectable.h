#pragma once
// Base of the controls that react to pointers. The component's own enabled switch and its
// Interactable switch are separate: a disabled selectable receives no events at all (they go on
// to a handler above it), a non-interactable one receives them and ignores them. Canvas groups
// above it that are not interactable make it non-interactable too.
//
// Its visual state (normal, highlighted, pressed, selected, disabled) tints its target graphic or
// swaps its sprite; the tint goes to the graphic's renderer colour, so the graphic's own colour
// stays what code set.
#include <memory>

#include "engine/math/color.h"
#include "engine/objects/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/render_assets.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    // Automatic: a press selects it in the event system; None: it never takes the selection.
    enum class NavigationMode { None, Automatic };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;

    Selectable::Transition GetTransition() const { return _transition; }
    void SetTransition(Selectable::Transition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const UI::SpriteState& SpriteState() const { return _spriteState; }
    void SetSpriteState(const UI::SpriteState& state);
    NavigationMode Navigation() const { return _navigation; }
    void SetNavigation(NavigationMode mode) { _navigation = mode; }
    // Defaults to the graphic on the same object when the selectable wakes.
    Ref<Graphic> TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> graphic);

    SelectionState CurrentSelectionState() const;
    // Makes it the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;

    bool IsPressed() const { return IsActive() && _state->pointerDown && _state->pointerInside; }
    bool IsHighlighted() const { return IsActive() && _state->pointerInside && !_state->pointerDown; }
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();

  private:
    struct PointerState {
        bool pointerInside = false;
        bool pointerDown = false;
        bool hasSelection = false;
    };

    bool _interactable = true;
    Selectable::Transition _transition = Selectable::Transition::ColorTint;
    ColorBlock _colors;
    UI::SpriteState _spriteState;
    NavigationMode _navigation = NavigationMode::Automatic;
    Ref<Graphic> _targetGraphic;
    Transient<PointerState> _state;
};

}  // namespace Engine::UI
