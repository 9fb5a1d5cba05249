#pragma once
// The root screen that presents the waiting level rewards. When it is made it takes the whole
// queue; its awaiter is the presentation itself, so a flow that pushes it can wait for the child
// to have seen the rewards: done at once when nothing was waiting, otherwise when the
// presentation has finished or the screen has gone. Pushed without parameters. The chest's view
// is not built yet: FinishPresentation stands for the child closing it.
#include <memory>
#include <vector>

#include "async/completion_source.h"
#include "async/task.h"
#include "di/container.h"
#include "orders/i_levels_rewards_service.h"
#include "orders/level_reward_config.h"
#include "ui/navigation/stack_screen.h"

namespace Game::Orders {

class PresenterScreen : public Zorbin::Navigation::StackScreen {
  public:
    void Inject(Di::Container& container) override;

    Async::Task<> GetPresenterAwaiter() const { return _presented.Task(); }
    const std::vector<Services::LevelsRewards::LevelRewardConfig>& Rewards() const noexcept {
        return _rewards;
    }

    // Ends the presentation and goes back on the screen's navigator.
    void FinishPresentation();

  protected:
    void OnDestroy() override;

  private:
    std::shared_ptr<Services::LevelsRewards::ILevelsRewardsService> _levelsRewardsService;
    std::vector<Services::LevelsRewards::LevelRewardConfig> _rewards;
    Async::CompletionSource<> _presented;
};

}  // namespace Game::Orders
