#pragma once
// A level-rewards queue for tests: a plain queue and presenting flag that the test reads and sets.
#include <deque>

#include "async/task.h"
#include "orders/i_levels_rewards_service.h"

namespace Game::Services::LevelsRewards::Testing {

class QueuedRewards final : public ILevelsRewardsService {
  public:
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    bool RewardsPresenting() const override { return presenting; }
    void SetRewardPresentingStatus(bool isPresenting) override { presenting = isPresenting; }
    std::deque<LevelRewardConfig>& RewardConfigsQueue() override { return queue; }

    std::deque<LevelRewardConfig> queue;
    bool presenting = false;
};

}  // namespace Game::Services::LevelsRewards::Testing
