/*
 * Maps an action name to a newly instantiated command, using a dependency container to build it.
 */
#include "assistant/command/assistant_command_factory.h"

#include "assistant/command/customization_command.h"
#include "assistant/command/dance_command.h"
#include "assistant/command/tasks_command.h"
#include "engine/exceptions.h"

namespace Services::Assistant::Command {

// Only a weak reference is kept: the installer binds the factory into a container, and a strong
// one could keep both alive.
AssistantCommandFactory::AssistantCommandFactory(std::shared_ptr<Di::Container> container)
    : _container(std::move(container)) {}

std::shared_ptr<IAssistantCommand> AssistantCommandFactory::Create(std::string_view action) const {
    auto container = _container.lock();
    if (!container) throw System::InvalidOperationException("The assistant commands' container is gone");
    if (action == "Customization") return container->Instantiate<CustomizationCommand>();
    if (action == "Dancing") return container->Instantiate<DanceCommand>();
    if (action == "Tasks") return container->Instantiate<TasksCommand>();
    // Names are matched exactly, case included; any other, "None" among them, yields null for the
    // caller to check.
    return nullptr;
}

}  // namespace Services::Assistant::Command
