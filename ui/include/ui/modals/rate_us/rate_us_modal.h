/*
 * Keeps a star rating together with the widgets and services a modal needs to collect it. The
 * widgets arrive as one Parts value, the services are held as shared pointers, and a press travels
 * as an int through a callback with the same signature as Star::OnClick.
 */
#pragma once
// Asks for a star rating. Submit stays disabled until a star is pressed; it reports the rating to
// the rate-us service and closes. The modal's own close button shows after "rateusCloseButtonDelay"
// seconds and closes without rating.
#include <memory>
#include <vector>

#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/rate_us/i_rate_us_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "ui/modals/default_modal.h"
#include "ui/modals/rate_us/star.h"

namespace UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal {

using Star = ModalsNavigator::RateUsModal::Components::Star;

class RateUsModal final : public UI::Root::ModalsNavigator::Components::DefaultModal::DefaultModal {
  public:
    struct Parts {
        Engine::Ref<Engine::UI::Button> closeButton;
        Engine::Ref<Engine::UI::Button> submitButton;
        Engine::Ref<Engine::UI::Image> submitButtonImage;
        std::shared_ptr<Engine::Sprite> submitButtonSpriteActive;
        std::shared_ptr<Engine::Sprite> submitButtonSpriteInactive;
        std::vector<Engine::Ref<Star>> stars;
    };
    // Replaces the whole set: a field left out of `parts` ends up unassigned instead of keeping
    // its earlier value.
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const noexcept { return _parts; }

    void Inject(Di::Container& container) override;
    // The navigator waits for `onComplete` without a time-out, so a path that drops it stalls the
    // chain.
    void OnAppear(Action onComplete) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Async::Task<> ShowCloseButtonAsync();
    void OnStar(int rating);
    void OnSubmit();
    void OnClose();
    void SetSubmitEnabled(bool enabled);

    Parts _parts;
    std::function<void(int)> _starHandler;
    std::shared_ptr<Services::RateUs::IRateUsService> _rateUsService;
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    // -1 lies outside the 1 to 5 the template gives its stars, so it cannot pass for a pressed
    // one.
    int _rating = -1;
    // Whole seconds; an int holds no fraction.
    int _closeButtonDelay = 0;
};

}  // namespace UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal
