#pragma once
// A screen of the main screen's tab area. The main screen switches the tab's input with its own
// activity; subclasses that override Awake call this one first.
#include "engine/objects/ref.h"
#include "engine/ui/raycaster.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::Main {

class TabScreen : public Zorbin::Navigation::StackScreen {
  public:
    virtual void OnNavigatorBecameActive();
    virtual void OnNavigatorBecameInactive();

  protected:
    // Takes the tab's input receiver.
    void Awake() override;

    Engine::Ref<Engine::UI::GraphicRaycaster> graphicRaycaster;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::Main
