#pragma once
// Asynchronous action objects made through the container for one execution.
#include <memory>
#include <vector>

#include "async/task.h"
#include "di/container.h"

namespace Utils::Commands {

class Command : public std::enable_shared_from_this<Command> {
  public:
    virtual ~Command() = default;
    virtual Async::Task<> Execute() = 0;

    // Builds T from the container's bindings (and the extra arguments, matched by type); the
    // command is not bound in the container.
    template <class T>
    static std::shared_ptr<T> Create(Di::Container& withContainer) {
        return withContainer.Instantiate<T>();
    }
    template <class T>
    static std::shared_ptr<T> Create(Di::Container& withContainer, std::vector<Di::ExtraArg> extraArgs) {
        return withContainer.Instantiate<T>(std::move(extraArgs));
    }
};

class MultipleCommandsWrapper : public Command {
  public:
    // Appends; returns the wrapper for chained calls.
    MultipleCommandsWrapper& Add(std::shared_ptr<Command> command);

  protected:
    std::vector<std::shared_ptr<Command>> commands;
};

// Starts every command in list order, then waits for all; the first failure fails the batch at
// once, while the other commands go on.
class CommandsBatch final : public MultipleCommandsWrapper {
  public:
    Async::Task<> Execute() override;
};

// Runs the commands one after another; the first failure ends the sequence.
class CommandsSequence final : public MultipleCommandsWrapper {
  public:
    Async::Task<> Execute() override;
};

}  // namespace Utils::Commands
