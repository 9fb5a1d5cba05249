#pragma once
// Asks whether to skip the running tutorial. The tutorial enqueues it without parameters and
// awaits PopupResult: false for the close and the deny button, true for confirm. The modal leaves
// its queue first, then answers; only the first answer counts.
#include "async/completion_source.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/modals/default_modal.h"

namespace UI::Shell {

class SkipTutorialModal final : public UI::Root::ModalsNavigator::Components::DefaultModal::DefaultModal {
  public:
    // Template fields: the answering buttons.
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> denyButton;
    Engine::Ref<Engine::UI::Button> confirmButton;

    Async::CompletionSource<bool> PopupResult;

  protected:
    void Start() override;
    void OnDestroy() override;
    // A close button of the base list dismisses without skipping.
    void HandleCloseButtonClick() override;

  private:
    void OnClose();
    void OnDeny();
    void OnConfirm();
    void Answer(bool skip);
};

}  // namespace UI::Shell
