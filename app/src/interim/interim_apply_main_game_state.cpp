// Stands in for the main game state's command until the pet and main scene are built.
// It resets the root stack to the pet's root screen; no level reward is waiting to be presented
// yet, so once the scene has loaded it only runs OnGameStateApplied.
#include <memory>

#include "pet/states/apply_main_game_state.h"
#include "ui/shell/mooble_screen.h"

namespace Game::States {

Async::Task<> ApplyMainGameState::Execute() {
    // The screen's callback keeps the command for as long as the screen lives: the scene may
    // load long after Execute has returned.
    auto self = std::static_pointer_cast<ApplyMainGameState>(shared_from_this());
    stackNavigator->ResetTo<UI::Shell::MoobleScreen>(
        UI::Shell::MoobleScreen::GetContextDecorator([self] { self->OnExecuted(); }, MainScreenId));
    return Async::CompletedTask();
}

void ApplyMainGameState::OnExecuted() {
    if (OnGameStateApplied) OnGameStateApplied();
}

}  // namespace Game::States
