/*
 * Asks a question in a queued modal and reports the answer through one of two callbacks. The
 * opener packs both with BindParams, Inject reads them back, and the button handlers pass the
 * matching one to Answer, which calls it and then takes the modal off its queue. All close buttons
 * share one callback.
 */
#include "ui/shell/modals/discard_video_modal.h"

#include "di/container.h"
#include "ui/navigation/queue_navigator.h"

namespace UI::Shell {

using Zorbin::Navigation::Action;

Zorbin::Navigation::ContextDecorator DiscardVideoModal::BindParams(Action onModalClosed,
                                                                   Action onModalAccepted) {
    return [onModalClosed = std::move(onModalClosed),
            onModalAccepted = std::move(onModalAccepted)](Di::Container& c) {
        c.Bind<Action>().WithId(MODAL_CLOSED).FromValue(onModalClosed);
        c.Bind<Action>().WithId(MOADL_ACCEPTED).FromValue(onModalAccepted);
    };
}

// Has to run before Awake, which dereferences the buttons to add the listeners.
void DiscardVideoModal::SetButtons(std::vector<Engine::Ref<Engine::UI::Button>> closeButtons,
                                   Engine::Ref<Engine::UI::Button> submitButton) {
    _closeButtons = std::move(closeButtons);
    _submitButton = std::move(submitButton);
}

void DiscardVideoModal::Inject(Di::Container& container) {
    QueueScreen::Inject(container);
    // A callback that was not bound becomes an empty action, which Answer skips, so the modal
    // still closes.
    _onModalClosed = container.ValueOr<Action>(MODAL_CLOSED, {});
    _onModalAccepted = container.ValueOr<Action>(MOADL_ACCEPTED, {});
}

void DiscardVideoModal::Awake() {
    for (auto& button : _closeButtons) button->OnClick().AddListener({this, &DiscardVideoModal::HandleClose});
    _submitButton->OnClick().AddListener({this, &DiscardVideoModal::HandleSubmit});
}

void DiscardVideoModal::OnDestroy() {
    for (auto& button : _closeButtons)
        if (button) button->OnClick().RemoveListener({this, &DiscardVideoModal::HandleClose});
    if (_submitButton) _submitButton->OnClick().RemoveListener({this, &DiscardVideoModal::HandleSubmit});
}

void DiscardVideoModal::HandleClose() {
    Answer(_onModalClosed);
}

void DiscardVideoModal::HandleSubmit() {
    Answer(_onModalAccepted);
}

void DiscardVideoModal::Answer(const Action& callback) {
    // The callback or the dequeue may destroy this modal, so a strong reference holds it until the
    // method ends.
    auto self = Engine::StrongRef(this);
    Engine::Ref<QueueScreen> own(this);
    // Answers once, while it is the modal shown: a press after it left its queue does nothing.
    auto navigator = Navigator();
    if (!navigator || navigator->Current() != own) return;
    if (callback) callback();
    navigator->Dequeue(own);
}

}  // namespace UI::Shell
