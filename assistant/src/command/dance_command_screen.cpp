#include "assistant/command/dance_command_screen.h"

void DanceCommandScreen::Awake() {
    StackScreen::Awake();
    if (_stopButton) _stopButton->OnClick().AddListener({this, &DanceCommandScreen::Stop});
}

void DanceCommandScreen::OnDestroy() {
    if (_stopButton) _stopButton->OnClick().RemoveListener({this, &DanceCommandScreen::Stop});
    _completionSource.TrySetCanceled();
    StackScreen::OnDestroy();
}

void DanceCommandScreen::Stop() {
    _completionSource.TrySetResult();
}
