/*
 * Tells the player that the connection is gone and lets them retry it. A press starts one
 * asynchronous retry, during which the button is disabled and _isTestingConnection turns further
 * presses away. The alert does not close itself when the retry ends; it just makes the button
 * usable again.
 */
#include "ui/modals/network_alert.h"

#include <exception>

#include "engine/log.h"

namespace UI::Root::AlertsNavigator {

namespace {
constexpr const char* kCategory = "nointernet";
}

void NetworkAlert::Inject(Di::Container& container) {
    QueueScreen::Inject(container);
    _analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
    networkService = container.Resolve<Services::Network::INetworkService>();
}

void NetworkAlert::Awake() {
    Engine::Debug::LogError("NetworkAlert");
    _tryAgainButton->OnClick().AddListener({this, &NetworkAlert::OnTryAgainClick});
    _analyticsService->TrackEvent(kCategory, "shown");
}

void NetworkAlert::OnDestroy() {
    // The button may already have been destroyed along with the screen, so it is locked before the
    // listener is removed.
    if (auto button = _tryAgainButton.Lock())
        button->OnClick().RemoveListener({this, &NetworkAlert::OnTryAgainClick});
    QueueScreen::OnDestroy();
}

void NetworkAlert::OnTryAgainClick() {
    TestConnectionAsync().Forget();
}

Async::Task<> NetworkAlert::TestConnectionAsync() {
    auto self = Engine::StrongRef(this);
    // Tracked ahead of the guard, so a press that arrives during a running test is still counted.
    _analyticsService->TrackEvent(kCategory, "try_button_click");
    if (_isTestingConnection) co_return;
    _isTestingConnection = true;
    _tryAgainButton->SetInteractable(false);
    try {
        co_await networkService->RetryConnection();
    } catch (const std::exception& error) {
        // Logged here so that the alert can be pressed again rather than stay disabled.
        Engine::Debug::LogException(error);
    }
    _isTestingConnection = false;
    // The wait can outlast the button even though self keeps this object, hence the new lock.
    if (auto button = _tryAgainButton.Lock()) button->SetInteractable(true);
}

}  // namespace UI::Root::AlertsNavigator
