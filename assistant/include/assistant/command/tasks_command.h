#pragma once
// Opens the orders: the customisation hub on the main scene's stack, and a frame later the
// orders screen on the root stack. Done once both are pushed, not when they close.
#include <memory>

#include "assistant/command/base_assistant_command.h"
#include "di/injection.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Services::Assistant::Command {

class TasksCommand final : public BaseAssistantCommand {
  public:
    using StackNavigator = Zorbin::Navigation::StackNavigator;
    using Inject = Di::Args<Di::Id<StackNavigator, UI::NavigatorsIds::MainSceneScreens>,
                            Di::Id<StackNavigator, UI::NavigatorsIds::RootScreens>>;

    TasksCommand(std::shared_ptr<StackNavigator> navigator, std::shared_ptr<StackNavigator> rootNavigator);

    Async::Task<> Action() override;
    ::AssistantCommand Command() const override { return ::AssistantCommand::Tasks; }

  private:
    std::shared_ptr<StackNavigator> navigator;
    std::shared_ptr<StackNavigator> rootNavigator;
};

}  // namespace Services::Assistant::Command
