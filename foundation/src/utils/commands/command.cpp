/*
 * Runs a list of commands together or one after another. The batch starts all of them before it
 * waits, and stops waiting at the first failure. The sequence starts a command only when the one
 * before has finished, so a failure keeps the rest from starting.
 */
#include "foundation/utils/commands/command.h"

#include "async/when_all.h"
#include "engine/exceptions.h"

namespace Utils::Commands {

MultipleCommandsWrapper& MultipleCommandsWrapper::Add(std::shared_ptr<Command> command) {
    if (!command) throw System::ArgumentNullException("command");
    commands.push_back(std::move(command));
    return *this;
}

Async::Task<> CommandsBatch::Execute() {
    auto self = shared_from_this();
    std::vector<Async::Task<>> running;
    running.reserve(commands.size());
    for (const auto& command : commands) running.push_back(command->Execute());
    co_await Async::WhenAllFailFast(std::move(running));
}

Async::Task<> CommandsSequence::Execute() {
    auto self = shared_from_this();
    auto list = commands;  // the list of the moment the sequence started
    for (const auto& command : list) co_await command->Execute();
}

}  // namespace Utils::Commands
