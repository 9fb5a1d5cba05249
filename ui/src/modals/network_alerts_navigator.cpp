/*
 * Puts the network alert into the alerts queue and takes it out again, remembering the queued
 * alert in _alert between the two calls.
 */
#include "ui/modals/network_alerts_navigator.h"

#include <utility>

#include "engine/exceptions.h"
#include "ui/modals/network_alert.h"

namespace UI::Root::AlertsNavigator {

NetworkAlertsNavigator::NetworkAlertsNavigator(
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator)
    : _alertsNavigator(std::move(alertsNavigator)) {
    if (!_alertsNavigator)
        throw System::ArgumentNullException("NetworkAlertsNavigator needs the alerts navigator");
}

void NetworkAlertsNavigator::EnqueueNetworkAlert() {
    _alert = _alertsNavigator->Enqueue<NetworkAlert>();
}

void NetworkAlertsNavigator::DequeueNetworkAlert() {
    // Clears _alert before the queue is called, so a second dequeue, or one without an earlier
    // enqueue, does nothing.
    auto alert = std::exchange(_alert, {});
    if (alert.IsAssigned()) _alertsNavigator->Dequeue(alert);
}

void NetworkAlertInstaller::InstallBindings(Di::Container& container) {
    // A single shared instance is needed because _alert links the enqueue to the later dequeue.
    container.BindInterfacesTo<NetworkAlertsNavigator>().AsSingle();
}

}  // namespace UI::Root::AlertsNavigator
