/*
 * Moves the queued level rewards into the screen on injection and, if there are any, holds the
 * presenting status up until the screen finishes or is destroyed.
 */
#include "orders/presenter_screen.h"

#include "ui/navigation/stack_navigator.h"

namespace Game::Orders {

void PresenterScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    _levelsRewardsService = container.Resolve<Services::LevelsRewards::ILevelsRewardsService>();
    auto& queue = _levelsRewardsService->RewardConfigsQueue();
    _rewards.assign(queue.begin(), queue.end());
    queue.clear();
    if (_rewards.empty()) {
        // Completing here makes later TrySetResult calls fail, so a status this screen never
        // raised is not lowered.
        _presented.TrySetResult();
        return;
    }
    _levelsRewardsService->SetRewardPresentingStatus(true);
}

void PresenterScreen::FinishPresentation() {
    if (_presented.TrySetResult() && _levelsRewardsService)
        _levelsRewardsService->SetRewardPresentingStatus(false);
    if (auto navigator = Navigator()) navigator->Pop();
}

void PresenterScreen::OnDestroy() {
    // Does nothing after FinishPresentation; the service is null if Inject never ran.
    if (_presented.TrySetResult() && _levelsRewardsService)
        _levelsRewardsService->SetRewardPresentingStatus(false);
    StackScreen::OnDestroy();
}

}  // namespace Game::Orders
