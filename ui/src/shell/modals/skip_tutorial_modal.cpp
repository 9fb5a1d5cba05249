/*
 * Asks a yes-or-no question and delivers the answer through PopupResult: true for confirm, false
 * for close or deny. Start hooks up the three buttons, OnDestroy unhooks those that still exist,
 * and the handlers all end in Answer, which dequeues the modal before it sets the result.
 */
#include "ui/shell/modals/skip_tutorial_modal.h"

namespace UI::Shell {

void SkipTutorialModal::Start() {
    DefaultModal::Start();
    closeButton->OnClick().AddListener({this, &SkipTutorialModal::OnClose});
    denyButton->OnClick().AddListener({this, &SkipTutorialModal::OnDeny});
    confirmButton->OnClick().AddListener({this, &SkipTutorialModal::OnConfirm});
}

void SkipTutorialModal::OnDestroy() {
    if (auto button = closeButton.Lock())
        button->OnClick().RemoveListener({this, &SkipTutorialModal::OnClose});
    if (auto button = denyButton.Lock()) button->OnClick().RemoveListener({this, &SkipTutorialModal::OnDeny});
    if (auto button = confirmButton.Lock())
        button->OnClick().RemoveListener({this, &SkipTutorialModal::OnConfirm});
    DefaultModal::OnDestroy();
}

void SkipTutorialModal::HandleCloseButtonClick() {
    Answer(false);
}

void SkipTutorialModal::OnClose() {
    Answer(false);
}

void SkipTutorialModal::OnDeny() {
    Answer(false);
}

void SkipTutorialModal::OnConfirm() {
    Answer(true);
}

void SkipTutorialModal::Answer(bool skip) {
    auto self = Engine::StrongRef(this);
    // This very modal leaves, never the head: a press while it fades out takes nothing else off.
    DequeueSelf();
    // The first answer stands: a second press cannot replace a result already set.
    PopupResult.TrySetResult(skip);
}

}  // namespace UI::Shell
