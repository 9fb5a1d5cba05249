#pragma once
// Base of root stack screens that enter by fading in while sliding up from 50 units below, and
// leave by fading out while sliding down, optionally with a blurred background; every transition
// takes 0.3 s. The screen's kind decides when it fades:
//   InAppearingOutDisappear  in when pushed, out when popped; when covered it is deactivated
//                            unless `_leaveEnabledAfterHide`, and a popped one re-activates the
//                            kind-0 screen below it at once so that it shows during the fade-out;
//   InOutOnActivity          in whenever it becomes active, out (and deactivated) whenever it
//                            becomes inactive.
// Each lifecycle step completes only after its transition. The object needs a canvas group (one is
// added when it has none).
#include <memory>
#include <type_traits>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/math/vector2.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas_group.h"
#include "foundation/utils/events.h"
#include "ui/navigation/stack_screen.h"

namespace Zorbin::Navigation {

// What a fading screen uses of its blurred background: awaitable show and hide over a duration
// (0: at once). The blurred background component implements it.
class IBlurredBackground {
  public:
    virtual ~IBlurredBackground() = default;
    virtual Async::Task<> Show(float duration) = 0;
    virtual Async::Task<> Hide(float duration) = 0;
};

class FadingStackScreen : public StackScreen {
  public:
    enum class TransitionType { InAppearingOutDisappear = 0, InOutOnActivity = 1 };

    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float VERTICAL_OFFSET = -50.0f;

    // Raised each time any fading screen becomes active.
    static Utils::Events::InvokableEvent<Engine::Ref<FadingStackScreen>>& OnNewScreenActivated();

    TransitionType Transition() const noexcept { return _transitionType; }
    void SetTransition(TransitionType transition) noexcept { _transitionType = transition; }
    bool LeaveEnabledAfterHide() const noexcept { return _leaveEnabledAfterHide; }
    void SetLeaveEnabledAfterHide(bool leaveEnabled) noexcept { _leaveEnabledAfterHide = leaveEnabled; }
    // A component that implements IBlurredBackground, or absent.
    template <class TBackground>
    void SetBlurredBackground(const Engine::Ref<TBackground>& background) {
        static_assert(std::is_base_of_v<IBlurredBackground, TBackground> &&
                          std::is_base_of_v<Engine::Component, TBackground>,
                      "the background is a component that shows and hides");
        _blurredBackground = background;
    }

    void OnAppear(Action onComplete) override;
    void OnDisappear(Action onComplete) override;
    void OnBecameActive(Action onComplete) override;
    void OnBecameInactive(Action onComplete) override;

    // Activates the object and fades and slides it in (with the background).
    Async::Task<> Show();
    // Fades and slides it out (with the background); leaves the object active.
    Async::Task<> Hide();

  private:
    void Prepare();
    IBlurredBackground* Background() const;
    // Fades to `alpha` and slides to `y` together with the background's show or hide.
    Async::Task<> RunTransition(float alpha, float y, bool show, Async::CancellationToken token);

    Async::Task<> AppearAsync(Action onComplete);
    Async::Task<> DisappearAsync(Action onComplete);
    Async::Task<> BecameActiveAsync(Action onComplete);
    Async::Task<> BecameInactiveAsync(Action onComplete);

    Engine::Ref<Engine::Component> _blurredBackground;
    TransitionType _transitionType = TransitionType::InAppearingOutDisappear;
    bool _leaveEnabledAfterHide = false;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _restPosition;
    // Set when the screen starts leaving the stack; never cleared, also not on reuse.
    bool _isDisappeared = false;
};

}  // namespace Zorbin::Navigation
