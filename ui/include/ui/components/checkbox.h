#pragma once
// A check box: a click toggles it, announcing the new state before the check mark pops in
// (0 to 1, out-back) or out (1 to 0, in-back) over 0.3 s. Once no animation runs, the mark's
// object is active exactly while the box is on.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "foundation/utils/events.h"

namespace UI::Components {

class Checkbox : public Engine::Behaviour {
  public:
    Checkbox(bool isInitialyActive, Engine::Ref<Engine::UI::Button> buttonComponent,
             Engine::Ref<Engine::UI::Image> checkImage);

    // A changed state is announced unless `silent`, then shown (animated when asked); the same
    // state announces nothing and does not animate.
    void SetStatus(bool isActive, bool silent, bool animated);
    // SetStatus(!IsActive(), silent = false, animated = true).
    void Toggle();

    bool IsActive() const noexcept { return _isActive; }
    Utils::Events::Event<bool>& OnStatusChange() { return _onStatusChange; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static constexpr float kCheckMarkDuration = 0.3f;

    void ShowCheckMark();

    bool _isInitialyActive;
    Engine::Ref<Engine::UI::Button> _buttonComponent;
    Engine::Ref<Engine::UI::Image> _checkImage;
    Utils::Events::InvokableEvent<bool> _onStatusChange;
    bool _isActive = false;
};

}  // namespace UI::Components
