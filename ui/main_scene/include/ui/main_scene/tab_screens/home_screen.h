#pragma once
// The home tab: its calendar button opens the tasks screen on "RootScreensNavigator". On a tablet
// its panel moves to the template's tablet offset.
#include <memory>

#include "engine/math/vector2.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/main_scene/tab_screen.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen {

class HomeScreen final : public TabScreen {
  public:
    // Template fields.
    void SetFields(Engine::Ref<Engine::UI::Button> calendarButton,
                   Engine::Ref<Engine::RectTransform> panelRect,
                   Engine::Vector2 tabletPanelOffset = {0, -40});

    void Inject(Di::Container& container) override;

    const Engine::Ref<Engine::UI::Button>& CalendarButton() const noexcept { return calendarButton; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OpenOrders();

    std::weak_ptr<Zorbin::Navigation::StackNavigator> _rootNavigator;
    Engine::Ref<Engine::UI::Button> calendarButton;
    Engine::Ref<Engine::RectTransform> panelRect;
    Engine::Vector2 tabletPanelOffset{0, -40};
};

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen
