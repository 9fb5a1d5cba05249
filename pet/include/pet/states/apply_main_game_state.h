#pragma once
// Returns the app to the pet's main state: resets the root stack to the pet's root screen, which
// loads the "Main" scene and opens its first screen there. Made through Command::Create with the
// callback to run once the scene has loaded as extra argument; a creating container that binds a
// string under "MainScreenParamId" picks the first screen ("MainScreen"), otherwise the chat
// screen opens. A "Main" scene still loaded from before is loaded afresh, so that the first
// screen, the callback and the waiting rewards come in every case.
#include <memory>
#include <string>

#include "async/task.h"
#include "di/injection.h"
#include "foundation/services/scenes/i_scenes_service.h"
#include "foundation/utils/commands/command.h"
#include "orders/i_levels_rewards_service.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Game::States {

class ApplyMainGameState final : public Utils::Commands::Command {
  public:
    static constexpr char MainScreenParamId[] = "MainScreenParamId";
    static constexpr char DefaultMainScreenId[] = "MainAssistantScreen";

    using Inject =
        Di::Args<Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootScreens>,
                 Game::Services::LevelsRewards::ILevelsRewardsService,
                 Di::Optional<Zorbin::Navigation::Action>,
                 Di::Optional<Di::Id<std::string, MainScreenParamId>>, ::Services::Scenes::IScenesService>;

    ApplyMainGameState(
        std::shared_ptr<Zorbin::Navigation::StackNavigator> stackNavigator,
        std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService,
        std::shared_ptr<Zorbin::Navigation::Action> onGameStateApplied,
        std::shared_ptr<std::string> mainScreenId,
        std::shared_ptr<::Services::Scenes::IScenesService> scenesService)
        : stackNavigator(std::move(stackNavigator)),
          levelsRewardsService(std::move(levelsRewardsService)),
          OnGameStateApplied(onGameStateApplied ? *onGameStateApplied : Zorbin::Navigation::Action{}),
          MainScreenId(mainScreenId ? *mainScreenId : std::string(DefaultMainScreenId)),
          scenesService(std::move(scenesService)) {}

    // Resets the root stack and completes then, before the scene has loaded.
    Async::Task<> Execute() override;
    // The scene-loaded callback: runs OnGameStateApplied, then presents the waiting rewards unless
    // the presenter is on top already; completes when that presentation is over.
    Async::Task<> OnExecuted();

    const std::string& GetMainScreenId() const noexcept { return MainScreenId; }

  private:
    std::shared_ptr<Zorbin::Navigation::StackNavigator> stackNavigator;
    std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService;
    Zorbin::Navigation::Action OnGameStateApplied;
    std::string MainScreenId;
    std::shared_ptr<::Services::Scenes::IScenesService> scenesService;
};

}  // namespace Game::States
