#pragma once
// Turns an action name into a new command made through the scene's container:
//
//     if (auto command = factory->Create(response.AssistantCommandName)) co_await command->Action();
//
// Only the exact member names "Customization", "Dancing" and "Tasks" make a command ("None",
// other letter cases and anything else make none).
#include <memory>
#include <string_view>

#include "assistant/command/i_assistant_command.h"
#include "di/container.h"
#include "di/injection.h"

namespace Services::Assistant::Command {

class AssistantCommandFactory {
  public:
    using Inject = Di::Args<Di::Container>;

    explicit AssistantCommandFactory(std::shared_ptr<Di::Container> container);

    // Null for a name that is no command. Throws when the container is gone or lacks what the
    // command takes.
    std::shared_ptr<IAssistantCommand> Create(std::string_view action) const;

  private:
    // Weak: the container holds the factory.
    std::weak_ptr<Di::Container> _container;
};

}  // namespace Services::Assistant::Command
