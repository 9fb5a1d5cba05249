#pragma once
// The root of the commands. A command lives for one use and is always owned by a shared pointer
// (the factory makes it), so that its Action keeps it alive while it runs.
#include <memory>

#include "assistant/command/i_assistant_command.h"

namespace Services::Assistant::Command {

class BaseAssistantCommand : public IAssistantCommand,
                             public std::enable_shared_from_this<BaseAssistantCommand> {
  public:
    Async::Task<> Action() override = 0;
    ::AssistantCommand Command() const override = 0;
};

}  // namespace Services::Assistant::Command
