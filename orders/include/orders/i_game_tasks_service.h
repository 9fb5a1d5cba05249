#pragma once
// The game tasks (orders, daily task, premium tasks) as the game start-up and the screens see them.
#include <memory>
#include <vector>

#include "orders/game_task.h"

namespace Game::Services::GameTasks {

using GameTaskList = std::vector<std::shared_ptr<GameTask>>;

class IGameTasksService {
  public:
    virtual ~IGameTasksService() = default;

    // Opens the task save packages, reads the remote task settings and sets up the task sets (or
    // the tutorial order).
    virtual void Bootstrap() = 0;
    // True once Bootstrap has finished.
    virtual bool IsInitialized() const = 0;

    // The current standard and premium tasks.
    virtual const GameTaskList& Tasks() const = 0;
    virtual const GameTaskList& PremiumTasks() const = 0;
};

}  // namespace Game::Services::GameTasks
