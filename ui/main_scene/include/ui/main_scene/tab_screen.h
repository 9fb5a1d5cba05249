#pragma once
// A screen of the main screen's tab area. The main screen switches the tab's input with its own
// activity; subclasses that override Awake call this one first. A tab shows itself through its
// animations' play on enable and, leaving, plays them backwards before the navigator lets it go.
#include "engine/objects/ref.h"
#include "engine/ui/raycaster.h"
#include "ui/components/animations/component_animations.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::Main {

class TabScreen : public Zorbin::Navigation::StackScreen {
  public:
    // Template fields; either may be absent.
    void SetAnimations(Engine::Ref<UI::Animations::ComponentFadeAnimation> fade,
                       Engine::Ref<UI::Animations::ComponentScaleAnimation> scale) {
        fadeAnimation = std::move(fade);
        scaleAnimation = std::move(scale);
    }

    virtual void OnNavigatorBecameActive();
    virtual void OnNavigatorBecameInactive();

    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

  protected:
    // Takes the tab's input receiver.
    void Awake() override;

    Engine::Ref<Engine::UI::GraphicRaycaster> graphicRaycaster;
    Engine::Ref<UI::Animations::ComponentFadeAnimation> fadeAnimation;
    Engine::Ref<UI::Animations::ComponentScaleAnimation> scaleAnimation;

  private:
    Async::Task<> PlayOut(Zorbin::Navigation::Action onComplete);
};

}  // namespace UI::Navigation::Scenes::Main::Screens::Main
