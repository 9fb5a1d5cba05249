#pragma once
// What an answer or a suggestion chip makes the app do instead of speaking: the chat screen
// awaits Action() and then goes on with the conversation.
#include "assistant/assistant_command.h"
#include "async/task.h"

namespace Services::Assistant::Command {

class IAssistantCommand {
  public:
    virtual ~IAssistantCommand() = default;

    virtual Async::Task<> Action() = 0;
    virtual ::AssistantCommand Command() const = 0;
};

}  // namespace Services::Assistant::Command
