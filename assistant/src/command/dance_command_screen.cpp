/*
 * Lets the child end the dance and adjusts the header while the screen is enabled. Its completion
 * source is the link to DanceCommand, which waits on the task.
 */
#include "assistant/command/dance_command_screen.h"

#include "di/container.h"
#include "engine/objects/destroy.h"

void DanceCommandScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    // The header is optional, so each use of it is guarded.
    header = container.TryResolve<UI::Shell::Header>();
}

void DanceCommandScreen::OnEnable() {
    StackScreen::OnEnable();
    if (button) button->OnClick().AddListener({this, &DanceCommandScreen::OnButtonClick});
    // The setup is kept because removal needs the same object; OnDisable resets it so that the
    // next enable adds a new one.
    if (header && !headerSetup) {
        headerSetup = std::make_shared<UI::Shell::HeaderSetup>(
            false, false, Zorbin::Navigation::Action(), kHeaderFadeDuration, Zorbin::Navigation::Action(),
            Zorbin::Navigation::Action());
        header->AddVisualSetup(headerSetup);
    }
}

void DanceCommandScreen::OnDisable() {
    Engine::Destroy(discoInstance);
    if (button) button->OnClick().RemoveListener({this, &DanceCommandScreen::OnButtonClick});
    if (header && headerSetup) header->RemoveVisualSetup(headerSetup);
    headerSetup.reset();
    StackScreen::OnDisable();
}

void DanceCommandScreen::OnDestroy() {
    // Has no effect after a button press, as the source is then already completed. Otherwise it
    // releases a dance still waiting on this screen.
    _completionSource.TrySetCanceled();
    StackScreen::OnDestroy();
}

void DanceCommandScreen::OnButtonClick() {
    _completionSource.TrySetResult();
}
