#pragma once
// Asks before a recorded video is thrown away. Each answer runs its caller's callback (when one was
// bound) and only then takes this modal off its queue:
//
//     modals->Enqueue<DiscardVideoModal>(DiscardVideoModal::BindParams(onClosed, onAccepted));
//
// It answers once, while it is the modal shown, and removes its own instance rather than the
// queue's head: a second press while it leaves neither calls back again nor takes out the modal
// shown after it.
#include <vector>

#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/queue_screen.h"

namespace UI::Shell {

class DiscardVideoModal final : public Zorbin::Navigation::QueueScreen {
  public:
    static constexpr char MODAL_CLOSED[] = "DiscardVideoModal/Closed";
    static constexpr char MOADL_ACCEPTED[] = "DiscardVideoModal/Accepted";

    // Either callback may be empty: that answer then only dismisses the modal.
    static Zorbin::Navigation::ContextDecorator BindParams(Zorbin::Navigation::Action onModalClosed,
                                                           Zorbin::Navigation::Action onModalAccepted);

    // Template fields.
    void SetButtons(std::vector<Engine::Ref<Engine::UI::Button>> closeButtons,
                    Engine::Ref<Engine::UI::Button> submitButton);
    const std::vector<Engine::Ref<Engine::UI::Button>>& CloseButtons() const noexcept {
        return _closeButtons;
    }
    const Engine::Ref<Engine::UI::Button>& SubmitButton() const noexcept { return _submitButton; }

    void Inject(Di::Container& container) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleClose();
    void HandleSubmit();
    // The answer's callback first, then off the queue.
    void Answer(const Zorbin::Navigation::Action& callback);

    std::vector<Engine::Ref<Engine::UI::Button>> _closeButtons;
    Engine::Ref<Engine::UI::Button> _submitButton;
    Zorbin::Navigation::Action _onModalClosed;
    Zorbin::Navigation::Action _onModalAccepted;
};

}  // namespace UI::Shell
