#pragma once
// One task of the child's lists (an order, the daily task, a premium task). Its steps, progress
// and reward belong to the task service; the screens so far only ask whether it is done.
namespace Game::Services::GameTasks {

class GameTask {
  public:
    explicit GameTask(bool completed = false) : _completed(completed) {}
    virtual ~GameTask() = default;

    bool IsCompleted() const noexcept { return _completed; }
    void SetCompleted(bool completed) noexcept { _completed = completed; }

  private:
    bool _completed;
};

}  // namespace Game::Services::GameTasks
