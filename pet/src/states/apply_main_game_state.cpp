#include "pet/states/apply_main_game_state.h"

#include <exception>

#include "engine/log.h"
#include "orders/presenter_screen.h"
#include "ui/shell/mooble_screen.h"

namespace Game::States {

namespace {
constexpr char kMainScene[] = "Main";

Async::Task<> ReportFailure(Async::Task<> work) {
    try {
        co_await work;
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}
}  // namespace

Async::Task<> ApplyMainGameState::Execute() {
    // The screen's callback keeps the command for as long as the screen lives: the scene may
    // load long after Execute has returned.
    auto self = std::static_pointer_cast<ApplyMainGameState>(shared_from_this());
    // A scene still loaded would not load again: neither would it open the screen asked for nor
    // would the callback and the rewards come. It starts over instead.
    const bool mainLoaded = scenesService && scenesService->IsLoaded(kMainScene);
    auto screen = stackNavigator
                      ->ResetTo<UI::Shell::MoobleScreen>(UI::Shell::MoobleScreen::GetContextDecorator(
                          [self] { ReportFailure(self->OnExecuted()).Forget(); }, MainScreenId))
                      .Lock();
    if (mainLoaded && screen) screen->ReloadScene().Forget();
    return Async::CompletedTask();
}

Async::Task<> ApplyMainGameState::OnExecuted() {
    auto self = shared_from_this();
    if (OnGameStateApplied) OnGameStateApplied();
    if (!levelsRewardsService || levelsRewardsService->RewardConfigsQueue().empty()) co_return;
    auto top = stackNavigator->Current().Lock();
    if (dynamic_cast<Game::Orders::PresenterScreen*>(top.get())) co_return;
    auto presenter = stackNavigator->Push<Game::Orders::PresenterScreen>().Lock();
    if (presenter) co_await presenter->GetPresenterAwaiter();
}

}  // namespace Game::States
