#pragma once
// The queue of level rewards waiting to be presented.
#include <deque>

#include "async/task.h"
#include "orders/level_reward_config.h"

namespace Game::Services::LevelsRewards {

class ILevelsRewardsService {
  public:
    virtual ~ILevelsRewardsService() = default;

    // Reads the remote "levelsRewards" and opens the saved reward queue; the task is already
    // complete when returned.
    virtual Async::Task<> Bootstrap() = 0;
    // True while the reward presentation screen presents rewards.
    virtual bool RewardsPresenting() const = 0;
    virtual void SetRewardPresentingStatus(bool isPresenting) = 0;
    // The rewards waiting to be presented, oldest first.
    virtual std::deque<LevelRewardConfig>& RewardConfigsQueue() = 0;
};

}  // namespace Game::Services::LevelsRewards
