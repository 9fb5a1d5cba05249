// The no-internet alert with the network service behind it, composed as the app composes them and
// driven by taps on the try-again button.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "foundation/services/network/i_network_service.h"
#include "foundation/services/network/network_installer.h"
#include "foundation/services/network/network_status_change_signal.h"
#include "modals_fakes.h"
#include "modals_test_world.h"
#include "ui/modals/network_alert.h"
#include "ui/modals/network_alerts_navigator.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"

namespace ModalsTest {
namespace {

using ::testing::ElementsAre;
using UI::Root::AlertsNavigator::NetworkAlert;
using UI::Root::AlertsNavigator::NetworkAlertsNavigator;

// Another flow's alert (a loader, say) on the same queue.
class LoaderAlert final : public QueueScreen {};

// Builds the alert in code with the parts that a tap needs: a raycaster on the alert, and on the
// button an image as the surface to hit. The alert is handed its button explicitly, since it is
// created here.
ScreenTemplate NetworkAlertTemplate() {
    return Zorbin::Navigation::MakeScreenTemplate<NetworkAlert>("Alerts/NoInternet", [](NetworkAlert& alert) {
        alert.GameObject().AddComponent<Engine::UI::GraphicRaycaster>();
        auto buttonObject = Engine::GameObject::CreateRect("TryAgain", alert.Transform());
        static_cast<Engine::RectTransform&>(buttonObject->Transform()).SetSizeDelta({300, 100});
        buttonObject->AddComponent<Engine::UI::Image>();
        alert.SetTryAgainButton(buttonObject->AddComponent<Engine::UI::Button>());
    });
}

// Composes the real queue, alert navigator and network service, and replaces just the analytics
// and the connection beneath them. The tests change the connection and watch the queue, the
// recorded events and the fired signals.
class NetworkAlertFlow : public World {
  protected:
    NetworkAlertFlow() {
        auto rootObject = Engine::GameObject::CreateRect("RootAlerts", canvas->Transform());
        FillParent(static_cast<Engine::RectTransform&>(rootObject->Transform()));
        auto alertsInstaller = rootObject->AddComponent<Zorbin::Navigation::QueueNavigatorInstaller>();
        alertsInstaller->SetNavigatorId(UI::NavigatorsIds::AlertsNavigator);
        // Both kinds of alert are offered by the same queue, so that tests can place a foreign
        // alert before or behind the network one.
        alertsInstaller->Settings().ScreensPrefabs = {
            NetworkAlertTemplate(), Zorbin::Navigation::MakeScreenTemplate<LoaderAlert>("Alerts/Loader")};

        // These bindings refer to members that are initialised before the constructor body runs.
        // They are registered before Compose, as are the installers below.
        app.AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
            c.BindInstance<Services::AppState::IAppStateService>(connection);
        });
        app.AddInstaller(alertsInstaller.Lock());
        app.AddInstaller<UI::Root::AlertsNavigator::NetworkAlertInstaller>();
        app.AddInstaller<Services::Network::NetworkInstaller>();
        app.Compose();
        // Subscribed before any test calls Bootstrap, so the very first status change is recorded
        // too.
        app.Container().Resolve<Di::SignalBus>()->Subscribe<Services::Network::NetworkStatusChangeSignal>(
            [this](const Services::Network::NetworkStatusChangeSignal& signal) {
                fired.push_back(signal.IsConnected);
            });
        alerts = app.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
        network = app.Container().Resolve<Services::Network::INetworkService>();
    }

    // Looks at the alert in front. One waiting further back in the queue is not found this way.
    Engine::Ref<NetworkAlert> ShowingAlert() const { return alerts->Current().As<NetworkAlert>(); }
    // Needs a network alert to be showing, because the result of ShowingAlert is used unchecked.
    Engine::Ref<Engine::UI::Button> TryAgain() const {
        return ShowingAlert()->GetComponentInChildren<Engine::UI::Button>();
    }
    // Matches the whole text of an event, including any parameters recorded with it.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(analytics->events.begin(), analytics->events.end(), event));
    }

    Engine::LogCapture log;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>();
    Di::Context app{"Project"};
    std::shared_ptr<QueueNavigator> alerts;
    std::shared_ptr<Services::Network::INetworkService> network;
    std::vector<bool> fired;
};

// Goes through one outage from start to end. The connection must be set offline before Bootstrap,
// which tests it and puts the alert up within the call.
TEST_F(NetworkAlertFlow, OfflineTheAlertShowsAndARetryOnceTheConnectionIsBackTakesItAway) {
    connection->online = false;
    network->Bootstrap();
    ASSERT_TRUE(ShowingAlert());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "NetworkAlert"));
    EXPECT_THAT(analytics->events, ElementsAre("nointernet/shown"));
    EXPECT_THAT(fired, ElementsAre(false));
    EXPECT_FALSE(network->HasConnection());

    auto alert = ShowingAlert();
    // A retry while still offline changes nothing for the player except that the button can be
    // pressed again. It also fires no second signal: the list checked below holds one false and
    // one true.
    ui.Tap(TryAgain());
    EXPECT_EQ(alerts->Current().Identity(), alert.Identity()) << "still offline: the alert stays";
    EXPECT_TRUE(TryAgain()->Interactable());

    connection->online = true;
    ui.Tap(TryAgain());
    // The alert leaves the queue within the tap, because the connection answers at once. Its
    // object is destroyed a frame later.
    EXPECT_EQ(alerts->QueueSize(), 0);
    EXPECT_TRUE(network->HasConnection());
    EXPECT_THAT(fired, ElementsAre(false, true));
    EXPECT_EQ(Count("nointernet/try_button_click"), 2);
    loop.RunFrame();
    EXPECT_FALSE(alert.IsAlive());

    // The count is taken after the recovery, so an increase during the next 3.1 s comes from the
    // regular checks having started again.
    const int tests = connection->tests;
    loop.RunFor(3.1);
    EXPECT_GT(connection->tests, tests) << "polling again";
}

// A retry is kept open here to see what further presses do. Counting a press and starting a retry
// are separate steps, and the second is skipped while a retry is running.
TEST_F(NetworkAlertFlow, PressesDuringARunningRetryAreCountedButStartNoOtherRetry) {
    connection->online = false;
    network->Bootstrap();
    // Set after Bootstrap, so that the first test is answered at once and the alert is up; only
    // the retry is held.
    connection->holdAnswers = true;
    const int before = connection->tests;
    auto button = TryAgain();
    ui.Tap(button);
    ui.Tap(button);              // not interactable meanwhile: no click
    // Invoking the event directly bypasses the interactable check that stopped the second tap.
    // That makes two recorded clicks, but one connection test.
    button->OnClick().Invoke();  // a press that gets through all the same
    EXPECT_EQ(Count("nointernet/try_button_click"), 2);
    EXPECT_EQ(connection->tests, before + 1);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(ShowingAlert()->IsTestingConnection());

    // The held test ends with no connection, so the alert stays and its button is released for
    // another try.
    connection->Answer();  // still offline
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(ShowingAlert()->IsTestingConnection());
}

// The exception is logged and the button restored, as after an ordinary failed retry. Otherwise
// the player would be left with an alert that cannot be dismissed.
TEST_F(NetworkAlertFlow, ARetryThatThrowsLeavesTheAlertUsable) {
    connection->online = false;
    network->Bootstrap();
    connection->failTests = true;
    ui.Tap(TryAgain());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "reachability failed"));
    EXPECT_TRUE(TryAgain()->Interactable()) << "the button comes back";

    // Both have to change: the failure is checked before the connectivity, so being online alone
    // would not let the next retry succeed.
    connection->failTests = false;
    connection->online = true;
    ui.Tap(TryAgain());
    EXPECT_EQ(alerts->QueueSize(), 0);
}

// The queue holds two alerts when the retry succeeds. It must shrink by one and move on to the
// loader; clearing the queue would take away an alert that belongs to another flow.
TEST_F(NetworkAlertFlow, ASuccessfulRetryRemovesItsOwnAlertAndLeavesAnotherFlowsAlert) {
    connection->online = false;
    network->Bootstrap();
    auto loader = alerts->Enqueue<LoaderAlert>();  // waits behind the network alert
    connection->online = true;
    ui.Tap(TryAgain());
    EXPECT_EQ(alerts->QueueSize(), 1);
    EXPECT_EQ(alerts->Current().Identity(), loader.Identity());
}

TEST_F(NetworkAlertFlow, TheAlertsNavigatorTakesOffItsAlertWhereverItStands) {
    // Resolved through the interface that the network service uses, then cast to the concrete type
    // to reach Alert(). The cast is unchecked and relies on the installer binding exactly that
    // type.
    auto navigator = std::static_pointer_cast<NetworkAlertsNavigator>(
        app.Container().Resolve<Services::Network::INetworkAlertsNavigator>());
    // Enqueued first this time, so the network alert waits behind it and removing the front of the
    // queue would hit the wrong one.
    auto loader = alerts->Enqueue<LoaderAlert>();
    navigator->EnqueueNetworkAlert();
    // Kept before the removal, so that the end of the alert object can be checked afterwards.
    auto alert = navigator->Alert();
    EXPECT_EQ(alerts->QueueSize(), 2);
    navigator->DequeueNetworkAlert();
    EXPECT_EQ(alerts->QueueSize(), 1);
    EXPECT_EQ(alerts->Current().Identity(), loader.Identity()) << "the loader shows on";
    // Dequeuing again must be harmless. With its own alert gone, the navigator may not fall back
    // on the loader, which is now the one in front.
    navigator->DequeueNetworkAlert();
    EXPECT_EQ(alerts->QueueSize(), 1) << "a second call removes nothing";
    loop.RunFrame();
    EXPECT_FALSE(alert.IsAlive());
}

}  // namespace
}  // namespace ModalsTest
