#pragma once
// The game tasks service's signals, declared by its installer; all but
// DailyGameTaskRewardClaimedSignal with optional subscribers.
#include <memory>
#include <utility>

namespace Game::Services::GameTasks {

class GameTask;

// A signal about one task, which it holds from its construction on.
struct GameTaskSignal {
    explicit GameTaskSignal(std::shared_ptr<GameTask> changedTask) : task(std::move(changedTask)) {}
    const std::shared_ptr<GameTask> task;
};

// A listened task other than the daily task made progress.
struct GameTaskUpdatedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};
struct DailyGameTaskUpdatedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};
// A listened task other than the daily task completed (orders, their steps, premium tasks).
struct GameTaskCompletedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};
struct DailyGameTaskCompletedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};
// A premium task's reward was claimed and presented.
struct GameTaskRewardClaimedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};
struct DailyGameTaskRewardClaimedSignal : GameTaskSignal {
    using GameTaskSignal::GameTaskSignal;
};

// A reset assigned a new standard set and daily task.
struct GameTasksAssignedSignal {};
// After the daily reset and after each premium position's reset.
struct GameTasksResetSignal {};

// The premium task at a position was replaced.
class PremiumTaskAssignedSignal {
  public:
    explicit PremiumTaskAssignedSignal(int index) : _index(index) {}
    int Index() const noexcept { return _index; }

  private:
    int _index;
};

}  // namespace Game::Services::GameTasks
