#pragma once
// Opens the wardrobe: the customisation hub on the main scene's stack and, a frame later, its
// clothes tab, as if the child had pressed the clothes button.
#include <memory>

#include "assistant/command/base_assistant_command.h"
#include "di/injection.h"
#include "pet/reactions/i_reactions_view.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

class CustomizationCommand final : public Services::Assistant::Command::BaseAssistantCommand {
  public:
    using StackNavigator = Zorbin::Navigation::StackNavigator;
    using IReactionsView = Game::Mooble::View::Reactions::IReactionsView;
    using Inject = Di::Args<Di::Id<StackNavigator, UI::NavigatorsIds::MainSceneScreens>, IReactionsView>;

    // The reactions view is taken but not used.
    CustomizationCommand(std::shared_ptr<StackNavigator> navigator,
                         std::shared_ptr<IReactionsView> reactionsView);

    Async::Task<> Action() override;
    ::AssistantCommand Command() const override { return ::AssistantCommand::Customization; }

  private:
    std::shared_ptr<StackNavigator> navigator;
    std::shared_ptr<IReactionsView> reactionsView;
};
