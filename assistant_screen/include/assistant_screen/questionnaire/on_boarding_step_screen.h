#pragma once
// The base of the questionnaire's step screens: optional skip and back buttons, the loader overlay
// that covers the step while it is laid out and left, the layout adjustment of its scroll view,
// the child's name in its title, and the step analytics.
//
// A step completes once: true goes forward, false back. Whatever a step's buttons do after that
// (a second press, a permission answer arriving late) starts nothing more.
#include <memory>
#include <string>

#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "tween/tween_base.h"
#include "ui/navigation/stack_screen.h"

namespace UI::OnBoarding {

// Every literal "{0}" of `text` replaced by `value`; nothing else is read as formatting, since
// the text may come from outside.
std::string ReplaceNamePlaceholder(const std::string& text, const std::string& value);

class OnBoardingStepScreen : public Zorbin::Navigation::StackScreen {
  public:
    struct Parts {
        Engine::Ref<Engine::UI::Button> skip, back;
        // Its text holds "{0}" where the child's name goes.
        Engine::Ref<Engine::UI::Text> nameText;
        bool extendedName = false;
        Engine::Ref<Engine::UI::Image> loaderOverlay;
        Engine::Ref<Engine::UI::ScrollRect> scrollRect;
        Engine::Ref<Engine::UI::VerticalLayoutGroup> contentVlg;
        Engine::Ref<Engine::RectTransform> contentRectTransform, viewportRectTransform;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const noexcept { return _parts; }

    void Inject(Di::Container& container) override;

    Async::Task<bool> GetAwaiter() const { return _awaiterTCS.Task(); }
    bool IsCompleting() const noexcept { return _completing; }

    // The layout rules, on the viewport's and the content's heights: the spacing that fills a
    // roomy viewport (none when the gap is 50 or less), and whether the content scrolls.
    static std::optional<float> FillingSpacing(float viewportHeight, float contentHeight);
    static bool ContentScrolls(float viewportHeight, float contentHeight);

  protected:
    void Start() override;
    void OnDestroy() override;

    virtual void SetupScreen();
    virtual void Back();
    virtual void Skip();
    virtual void TrackStartEvent(const std::string& id);
    virtual void TrackEndEvent(const std::string& id, const std::string& selectedOption);

    // Claims the step's one completion; false when it is already claimed.
    bool BeginCompletion();
    // The forward completion: the loader fades in, then the step completes with true.
    Async::Task<> OnSkip();
    Async::Task<> OnBack();
    // Completes at once, without the fade.
    void Complete(bool forward) { _awaiterTCS.TrySetResult(forward); }
    void SetupChildName();
    Async::Task<> ShowLoaderOverlay();
    Async::Task<> HideLoaderOverlay();

    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    bool isScreenScrollEnabled = false;
    Parts _parts;

  private:
    void SkipPressed() { Skip(); }
    void BackPressed() { Back(); }
    Async::Task<> CalculateLayout();
    Async::Task<> FadeLoaderOverlay(float alpha);

    Tween::TweenPtr loaderOverlayTweener;
    Async::CompletionSource<bool> _awaiterTCS;
    bool _completing = false;
};

}  // namespace UI::OnBoarding
