#pragma once
// An on/off switch: a click flips it, sliding the handle and fading the on-state background over
// 0.15 s. It has no change event; callers read IsActive. An initially-off switch changes nothing
// at creation, so the template shows the off look (handle at the off position, background
// transparent).
#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace UI::Components {

class Switch : public Engine::Behaviour {
  public:
    static constexpr float ANIMATION_DURATION = 0.15f;

    Switch(bool isInitailyActive, Engine::Ref<Engine::UI::Image> activeBg,
           Engine::Ref<Engine::RectTransform> handler, Engine::Ref<Engine::UI::Button> button,
           Engine::Vector2 inactivePos = {-14, 0}, Engine::Vector2 activePos = {14, 0});

    // Nothing at all for the current state, even if other code changed the look.
    void SetStatus(bool status, bool animated);
    bool IsActive() const noexcept { return _isActive; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();

    Engine::Vector2 _inactivePos;
    Engine::Vector2 _activePos;
    bool _isInitailyActive;
    Engine::Ref<Engine::UI::Image> _activeBg;
    Engine::Ref<Engine::RectTransform> _handler;
    Engine::Ref<Engine::UI::Button> _button;
    bool _isActive = false;
};

}  // namespace UI::Components
