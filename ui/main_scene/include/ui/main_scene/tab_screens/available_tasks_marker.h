#pragma once
// The home tab's badge on the calendar button: once the task service has started, and a second
// later, it fades in and pulses while a standard or premium task is open, and fades out
// otherwise. Evaluated once per creation of the home tab.
#include <memory>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "orders/i_game_tasks_service.h"
#include "ui/components/animations/component_animations.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen {

class AvailableTasksMarker final : public Engine::Behaviour, public Di::IInjectable {
  public:
    // Template fields: the badge's fade (played on demand) and its pulse (plays while enabled).
    void SetAnimations(Engine::Ref<UI::Animations::ComponentFadeAnimation> fadeAnimation,
                       Engine::Ref<UI::Animations::ComponentScaleAnimation> scaleAnimation);

    void Inject(Di::Container& container) override;

    // Whether the last evaluation found an open task; false before it.
    bool IsOn() const noexcept { return _isOn; }

  protected:
    void Awake() override;

  private:
    Async::Task<> Evaluate();
    bool HasOpenTasks() const;

    std::shared_ptr<Game::Services::GameTasks::IGameTasksService> _gameTasksService;
    Engine::Ref<UI::Animations::ComponentFadeAnimation> _fadeAnimation;
    Engine::Ref<UI::Animations::ComponentScaleAnimation> _scaleAnimation;
    bool _isOn = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen
