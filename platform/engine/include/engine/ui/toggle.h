#pragma once
// A two-state selectable: a tap flips IsOn and raises OnValueChanged with the new state; its
// graphic (a check mark) fades in while on. Toggles in one ToggleGroup are exclusive: turning one
// on turns the others off, and unless the group allows it the last one on cannot be turned off.
#include <vector>

#include "engine/objects/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_event.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup final : public Cloneable<ToggleGroup, UIBehaviour> {
  public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup&) = default;

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the other toggles of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

  protected:
    void OnDisable() override;

  private:
    bool _allowSwitchOff = false;
    Transient<std::vector<Toggle*>> _toggles;
};

class Toggle final : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
  public:
    enum class ToggleTransition { None, Fade };
    using ToggleEvent = UIEvent<bool>;

    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool IsOn() const { return _isOn; }
    // Notifies OnValueChanged when the state changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleEvent& OnValueChanged() { return _onValueChanged; }

    ToggleTransition GetToggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { _toggleTransition = transition; }
    Ref<UI::Graphic> Graphic() const { return _graphic; }
    void SetGraphic(Ref<UI::Graphic> graphic);
    Ref<ToggleGroup> Group() const { return _group; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* group);

    bool _isOn = false;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    Ref<UI::Graphic> _graphic;
    Ref<ToggleGroup> _group;
    ToggleEvent _onValueChanged;
    Transient<ToggleGroup*> _joined;
};

}  // namespace Engine::UI
