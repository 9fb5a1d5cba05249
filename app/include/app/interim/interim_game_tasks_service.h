// Stands in for the game tasks until orders, tasks and rewards are built.
#pragma once
#include <utility>

#include "di/container.h"
#include "di/installer.h"
#include "orders/game_task_signals.h"
#include "orders/i_game_tasks_service.h"

namespace Game::Services::GameTasks {

// Holds no tasks unless given some; initialised once started.
class InterimGameTasksService final : public IGameTasksService {
  public:
    using Interfaces = Di::Interfaces<IGameTasksService>;
    // Starting only raises the flag. Tasks handed over earlier through SetTasks stay as they are.
    void Bootstrap() override { _isInitialized = true; }
    bool IsInitialized() const override { return _isInitialized; }
    // Returns a reference to the member, so a caller that keeps it sees the new contents after
    // SetTasks; one that needs a stable list has to copy it.
    const GameTaskList& Tasks() const override { return _tasks; }
    const GameTaskList& PremiumTasks() const override { return _premiumTasks; }

    // Replaces both lists as a whole, so passing an empty list clears that kind of task. It fires
    // none of the task signals and leaves IsInitialized alone, so listeners do not learn of the
    // change from here.
    void SetTasks(GameTaskList tasks, GameTaskList premiumTasks) {
        _tasks = std::move(tasks);
        _premiumTasks = std::move(premiumTasks);
    }

  private:
    bool _isInitialized = false;
    GameTaskList _tasks, _premiumTasks;
};

class GameTasksServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.DeclareSignal<DailyGameTaskUpdatedSignal>().OptionalSubscriber();
        container.DeclareSignal<DailyGameTaskCompletedSignal>().OptionalSubscriber();
        // Nobody hearing a claimed daily reward is worth a warning.
        container.DeclareSignal<DailyGameTaskRewardClaimedSignal>();
        container.DeclareSignal<GameTasksAssignedSignal>().OptionalSubscriber();
        container.DeclareSignal<PremiumTaskAssignedSignal>().OptionalSubscriber();
        container.DeclareSignal<GameTaskUpdatedSignal>().OptionalSubscriber();
        container.DeclareSignal<GameTaskCompletedSignal>().OptionalSubscriber();
        container.DeclareSignal<GameTaskRewardClaimedSignal>().OptionalSubscriber();
        container.DeclareSignal<GameTasksResetSignal>().OptionalSubscriber();
        // Bound by interface only: SetTasks is not in reach of users that resolve
        // IGameTasksService.
        container.BindInterfacesTo<InterimGameTasksService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::GameTasks
