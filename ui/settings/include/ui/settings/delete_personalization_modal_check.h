#pragma once
// Asks the grown-up to confirm before the child's personal data is deleted. GetAwaiter gives true
// for yes and false for no or close; the first answer counts. The modal does not close itself: the
// flow that enqueued it removes that instance after the answer.
#include "async/completion_source.h"
#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/modals/default_modal.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

class DeletePersonalizationModalCheck final
    : public UI::Root::ModalsNavigator::Components::DefaultModal::DefaultModal {
  public:
    // Template fields.
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> noButton;
    Engine::Ref<Engine::UI::Button> yesButton;

    Async::Task<bool> GetAwaiter() const { return _awaiterTCS.Task(); }

  protected:
    void Start() override;
    void OnDestroy() override;
    // The base's close buttons answer no; they leave the removal to the flow, too.
    void HandleCloseButtonClick() override { Answer(false); }

  private:
    void OnNo() { Answer(false); }
    void OnYes() { Answer(true); }
    void Answer(bool yes) { _awaiterTCS.TrySetResult(yes); }

    Async::CompletionSource<bool> _awaiterTCS;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
