// Stands in for the level-rewards queue until orders, tasks and rewards are built.
#pragma once
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"
#include "orders/i_levels_rewards_service.h"

namespace Game::Services::LevelsRewards {

// The queue stays empty, so no reward is ever presented.
class InterimLevelsRewardsService final : public ILevelsRewardsService {
  public:
    using Interfaces = Di::Interfaces<ILevelsRewardsService>;
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    bool RewardsPresenting() const override { return _rewardsPresenting; }
    void SetRewardPresentingStatus(bool isPresenting) override { _rewardsPresenting = isPresenting; }
    std::deque<LevelRewardConfig>& RewardConfigsQueue() override { return _queue; }

  private:
    std::deque<LevelRewardConfig> _queue;
    bool _rewardsPresenting = false;
};

class LevelsRewardsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<InterimLevelsRewardsService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::LevelsRewards
