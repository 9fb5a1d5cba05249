/*
 * Brings up the main screen and triggers its clothes button.
 */
#include "assistant/command/customization_command.h"

#include "async/waits.h"
#include "ui/main_scene/main_screen.h"

CustomizationCommand::CustomizationCommand(std::shared_ptr<StackNavigator> navigator,
                                           std::shared_ptr<IReactionsView> reactionsView)
    : navigator(std::move(navigator)), reactionsView(std::move(reactionsView)) {}

Async::Task<> CustomizationCommand::Action() {
    // Keeps the command alive across the await, even if the caller drops it.
    auto self = shared_from_this();
    auto mainScreen = navigator->Push<UI::Navigation::Scenes::Main::Screens::MainScreen>();
    // Gives the newly pushed screen one frame before its button is used.
    co_await Async::NextFrame();
    // As the child's press would: the listeners run whatever the button's state.
    mainScreen->ClothesButton()->OnClick().Invoke();
}
