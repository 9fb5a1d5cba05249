#pragma once
// The root alerts queue ("RootAlertsNavigator") as the network service drives it: it enqueues the
// NetworkAlert and later removes that same alert instance, never whichever alert happens to be
// showing (a loader or an age check queued by another flow).
#include <memory>

#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "engine/objects/ref.h"
#include "foundation/services/network/i_network_alerts_navigator.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/queue_screen.h"

namespace UI::Root::AlertsNavigator {

class NetworkAlertsNavigator final : public Services::Network::INetworkAlertsNavigator {
  public:
    using Interfaces = Di::Interfaces<Services::Network::INetworkAlertsNavigator>;
    using Inject = Di::Args<Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::AlertsNavigator>>;

    explicit NetworkAlertsNavigator(std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator);

    void EnqueueNetworkAlert() override;
    void DequeueNetworkAlert() override;

    // The alert enqueued last and not yet dequeued through this object; absent otherwise.
    Engine::Ref<Zorbin::Navigation::QueueScreen> Alert() const { return _alert; }

  private:
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _alertsNavigator;
    Engine::Ref<Zorbin::Navigation::QueueScreen> _alert;
};

// Binds NetworkAlertsNavigator as the network service's alerts navigator (one instance). The
// alerts queue must hold a NetworkAlert template.
class NetworkAlertInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace UI::Root::AlertsNavigator
