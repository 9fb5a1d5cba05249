/*
 * Shows loading progress as a widening fill and a counting percentage. Awake sets both to their
 * start and subscribes to the progress signal; each report then reaches UpdateProgress, which
 * animates fill and label over the same duration.
 */
#include "ui/shell/splash/splash_screen_progress_bar.h"

#include <string>

#include "di/container.h"
#include "engine/objects/rect_transform.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Shell {

using Services::Bootstrap::AppLoadingProgressSignal;

namespace {
constexpr int InitialProgress = 10;
}

void SplashScreenProgressBar::Inject(Di::Container& container) {
    _signalBus = container.Resolve<Di::SignalBus>();
}

void SplashScreenProgressBar::Awake() {
    auto fill = _fillImage->GetComponent<Engine::RectTransform>();
    // The factor has to match InitialProgress: a maximum width of 704 starts at 70.4, which is
    // 10%.
    fill->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, _maxWidth * 0.1f);
    _progressText->SetText(std::to_string(InitialProgress) + "%");
    _progress = InitialProgress;
    _signalBus->Subscribe<AppLoadingProgressSignal>(this, &SplashScreenProgressBar::OnLoadingProgress);
    _subscribed = true;
}

void SplashScreenProgressBar::OnDestroy() {
    if (_subscribed)
        _signalBus->TryUnsubscribe<AppLoadingProgressSignal>(
            Engine::Delegate<void(const AppLoadingProgressSignal&)>(
                this, &SplashScreenProgressBar::OnLoadingProgress));
    _subscribed = false;
}

void SplashScreenProgressBar::OnLoadingProgress(const AppLoadingProgressSignal& signal) {
    UpdateProgress(signal.progress);
}

void SplashScreenProgressBar::UpdateProgress(float progress) {
    auto fill = _fillImage->GetComponent<Engine::RectTransform>();
    // A new report glides on from the width reached so far.
    Tween::Kill(fill);
    // Progress is a fraction, so 0.5 of 704 gives a width of 352.
    Tween::DOWidth(fill, _maxWidth * progress, AnimationDuration);

    // In single precision, as the reports are: 0.89f * 100 gives 89, not 88.
    const float percent = progress * 100.0f;
    const int newProgress = static_cast<int>(percent);
    // The callback captures the label and not this object, and locks it, because either may be
    // gone when the count ends.
    Engine::Ref<UI::Components::PText> label = _progressText;
    label->SetTextAsCounter(_progress, newProgress, AnimationDuration, [label] {
        if (auto text = label.Lock()) text->SetText(text->Text() + "%");
    });
    // Stored at once, not when the count ends: after a report of 30%, the next count starts from
    // 30.
    _progress = newProgress;
}

}  // namespace UI::Shell
