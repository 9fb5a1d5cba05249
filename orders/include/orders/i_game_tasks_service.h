#pragma once
// The game tasks (orders, daily task, premium tasks) as the game start-up sees them.
namespace Game::Services::GameTasks {

class IGameTasksService {
  public:
    virtual ~IGameTasksService() = default;

    // Opens the task save packages, reads the remote task settings and sets up the task sets (or
    // the tutorial order).
    virtual void Bootstrap() = 0;
    // True once Bootstrap has finished.
    virtual bool IsInitialized() const = 0;
};

}  // namespace Game::Services::GameTasks
