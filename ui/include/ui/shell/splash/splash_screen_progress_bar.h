#pragma once
// A progress bar with its percent label. It starts at 10 % and follows the start-up's progress
// reports for as long as it exists, each within 0.2 s: the fill's width glides from where it
// stands, the label counts from the last reported percentage. Screens that show another progress
// set it directly.
#include <memory>

#include "di/scene_loader.h"
#include "di/signal_bus.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/image.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "ui/components/p_text.h"

namespace UI::Shell {

class SplashScreenProgressBar final : public Engine::Behaviour, public Di::IInjectable {
  public:
    static constexpr float AnimationDuration = 0.2f;

    // `maxWidth`: the fill's width at 100 %.
    SplashScreenProgressBar(Engine::Ref<Engine::UI::Image> fillImage,
                            Engine::Ref<UI::Components::PText> progressText, float maxWidth)
        : _fillImage(std::move(fillImage)), _progressText(std::move(progressText)), _maxWidth(maxWidth) {}

    void Inject(Di::Container& container) override;

    // Shows a progress between 0 and 1; the label reads the truncated percentage.
    void UpdateProgress(float progress);

    // The percentage the label counts to.
    int Progress() const noexcept { return _progress; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnLoadingProgress(const Services::Bootstrap::AppLoadingProgressSignal& signal);

    Engine::Ref<Engine::UI::Image> _fillImage;
    Engine::Ref<UI::Components::PText> _progressText;
    float _maxWidth;
    std::shared_ptr<Di::SignalBus> _signalBus;
    int _progress = 0;
    bool _subscribed = false;
};

}  // namespace UI::Shell
