#pragma once
// The no-internet alert on the root alerts queue. Its only control is the try-again button: each
// press is counted ("nointernet" / "try_button_click"); unless a retry runs already, the button
// goes non-interactable while the network service retries, and comes back when the retry ends,
// also when it failed (the failure is logged). On success the network service itself removes the
// alert. It takes no parameters.
#include <memory>

#include "async/task.h"
#include "di/container.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/network/i_network_service.h"
#include "ui/navigation/queue_screen.h"

namespace UI::Root::AlertsNavigator {

class NetworkAlert : public Zorbin::Navigation::QueueScreen {
  public:
    // Set by the alert's template.
    void SetTryAgainButton(Engine::Ref<Engine::UI::Button> tryAgainButton) {
        _tryAgainButton = std::move(tryAgainButton);
    }

    void Inject(Di::Container& container) override;

    bool IsTestingConnection() const noexcept { return _isTestingConnection; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnTryAgainClick();
    Async::Task<> TestConnectionAsync();

    Engine::Ref<Engine::UI::Button> _tryAgainButton;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Services::Network::INetworkService> networkService;
    bool _isTestingConnection = false;
};

}  // namespace UI::Root::AlertsNavigator
