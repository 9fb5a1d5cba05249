/*
 * Brings up the main screen, then opens the orders screen on top.
 */
#include "assistant/command/tasks_command.h"

#include "async/waits.h"
#include "orders/orders_screen.h"
#include "ui/main_scene/main_screen.h"

namespace Services::Assistant::Command {

TasksCommand::TasksCommand(std::shared_ptr<StackNavigator> navigator,
                           std::shared_ptr<StackNavigator> rootNavigator)
    : navigator(std::move(navigator)), rootNavigator(std::move(rootNavigator)) {}

Async::Task<> TasksCommand::Action() {
    // Holds the command across the await below.
    auto self = shared_from_this();
    navigator->Push<UI::Navigation::Scenes::Main::Screens::MainScreen>();
    co_await Async::NextFrame();
    // Goes to the root navigator, not the one holding the main screen, and a frame after that
    // screen was pushed.
    rootNavigator->Push<Game::Orders::OrdersScreen>();
}

}  // namespace Services::Assistant::Command
