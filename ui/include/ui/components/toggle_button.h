#pragma once
// A two-state button that shows one of two contents. A click flips the state, publishes it and
// then swaps the contents, so subscribers see the new state before the look changes. The contents
// are not applied at creation: the template must show the off look until SetState.
#include <memory>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "rx/subject.h"

namespace UI::Components {

class ToggleButton : public Engine::Behaviour {
  public:
    ToggleButton(Engine::Ref<Engine::UI::Button> button, Engine::Ref<Engine::GameObject> activeContent,
                 Engine::Ref<Engine::GameObject> inactiveContent);

    // Sets the state and the contents; publishes nothing.
    void SetState(bool status);
    // The state after each click.
    Rx::IObservable<bool>& OnStateChange() { return *_onStateChange; }
    bool Status() const noexcept { return _status; }

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::GameObject> activeContent;
    Engine::Ref<Engine::GameObject> inactiveContent;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();
    void ApplyContents();

    std::unique_ptr<Rx::Subject<bool>> _onStateChange = std::make_unique<Rx::Subject<bool>>();
    bool _status = false;
};

}  // namespace UI::Components
