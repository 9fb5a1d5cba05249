/*
 * Switches a badge on when at least one ordinary or premium task is open. Inject has to run before
 * Awake, because Awake starts the flow only if a task service was found. The flow waits until the
 * service is initialised, then one more second, reads both lists once and sets the animations from
 * the result.
 */
#include "ui/main_scene/tab_screens/available_tasks_marker.h"

#include <algorithm>
#include <functional>

#include "async/waits.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen {

namespace {
constexpr double kDelayAfterStart = 1.0;
}

void AvailableTasksMarker::SetAnimations(
    Engine::Ref<UI::Animations::ComponentFadeAnimation> fadeAnimation,
    Engine::Ref<UI::Animations::ComponentScaleAnimation> scaleAnimation) {
    _fadeAnimation = std::move(fadeAnimation);
    _scaleAnimation = std::move(scaleAnimation);
}

void AvailableTasksMarker::Inject(Di::Container& container) {
    _gameTasksService = container.TryResolve<Game::Services::GameTasks::IGameTasksService>();
}

void AvailableTasksMarker::Awake() {
    if (_gameTasksService) Evaluate().Forget();
}

Async::Task<> AvailableTasksMarker::Evaluate() {
    auto self = Engine::StrongRef(this);
    // Going with the home tab cancels the waits, which ends this flow.
    const auto token = DestroyCancellationToken();
    // The lambda holds its own copy of the service pointer, so the wait does not reach through
    // this object.
    std::function<bool()> started = [service = _gameTasksService] { return service->IsInitialized(); };
    co_await Async::WaitUntil(std::move(started), Async::PlayerLoopTiming::Update, token);
    co_await Async::DelaySeconds(kDelayAfterStart, false, Async::PlayerLoopTiming::Update, token);
    _isOn = HasOpenTasks();
    if (_isOn) {
        if (_fadeAnimation) _fadeAnimation->Play();
    } else if (_fadeAnimation) {
        _fadeAnimation->PlayBackwards();
    }
    // The pulse runs only while the badge is on; a hidden badge has its scale animation disabled.
    if (_scaleAnimation) _scaleAnimation->SetEnabled(_isOn);
}

bool AvailableTasksMarker::HasOpenTasks() const {
    auto open = [](const Game::Services::GameTasks::GameTaskList& tasks) {
        return std::any_of(tasks.begin(), tasks.end(),
                           [](const auto& task) { return task && !task->IsCompleted(); });
    };
    // Null entries are skipped and an empty list has no open task, so two empty lists give false.
    return open(_gameTasksService->Tasks()) || open(_gameTasksService->PremiumTasks());
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen
