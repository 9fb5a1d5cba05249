#pragma once
// Base of the popup modals that live on a queue navigator. Appearing, its popup slides up from
// y -136 to its resting y (0, or -40 for a lower modal) in 0.4 s while it fades in over 0.5 s and
// its blurred background shows in 0.5 s; disappearing is the reverse. Each step completes after
// the 0.5 s fade, so the slide has ended by then. Neither step stops the other's tweens: a modal
// closed while it still appears starts leaving at once. The template sets the popup's opacity to
// 0 for the modal to fade in.
//
// Every close button closes this modal through HandleCloseButtonClick, which removes this very
// instance from its queue: a close pressed again while it fades out, or on a modal that is no
// longer in the queue, does nothing to the modal showing after it.
#include <vector>

#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/components/blurred_background.h"
#include "ui/navigation/queue_screen.h"

namespace UI::Root::ModalsNavigator::Components::DefaultModal {

class DefaultModal : public Zorbin::Navigation::QueueScreen {
  public:
    using Action = Zorbin::Navigation::Action;

    // Set by the modal's template.
    void SetBackground(Engine::Ref<UI::Components::BlurredBackground> background) {
        _background = std::move(background);
    }
    void SetPopup(Engine::Ref<Engine::UI::Image> popup,
                  Engine::Ref<Engine::UI::CanvasGroup> popupCanvasGroup) {
        _popup = std::move(popup);
        _popupCanvasGroup = std::move(popupCanvasGroup);
    }
    void SetLowerModal(bool lowerModal) noexcept { _lowerModal = lowerModal; }
    void SetCloseButtons(std::vector<Engine::Ref<Engine::UI::Button>> closeButtons) {
        _closeButtons = std::move(closeButtons);
    }

    void OnAppear(Action onComplete) override;
    void OnDisappear(Action onComplete) override;

  protected:
    static constexpr float VERTICAL_DISPLACE_INACTIVE = 0;
    static constexpr float CANVAS_GROUP_ALPHA_ACTIVE = 1;
    static constexpr float CANVAS_GROUP_ALPHA_INACTIVE = 0;

    // Wires the close buttons; overrides call it first.
    void Start() override;
    void OnDestroy() override;
    // Closes this modal; overrides add their analytics or results.
    virtual void HandleCloseButtonClick();
    // Removes this instance from its queue, wherever it stands; false when it is no longer there
    // (or its navigator is gone).
    bool DequeueSelf();

    Engine::Ref<UI::Components::BlurredBackground> _background;
    Engine::Ref<Engine::UI::Image> _popup;
    Engine::Ref<Engine::UI::CanvasGroup> _popupCanvasGroup;
    std::vector<Engine::Ref<Engine::UI::Button>> _closeButtons;

  private:
    static constexpr float VERTICAL_DISPLACE = -136;
    static constexpr float LOWER_MODAL_OFFSET = -40;
    static constexpr float MOVE_DURATION = 0.4f;
    static constexpr float FADE_DURATION = 0.5f;

    Async::Task<> AppearAsync(Action onComplete);
    Async::Task<> DisappearAsync(Action onComplete);
    void OnCloseButtonClick() { HandleCloseButtonClick(); }

    bool _lowerModal = false;
};

}  // namespace UI::Root::ModalsNavigator::Components::DefaultModal
