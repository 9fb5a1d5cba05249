// The network service on a virtual clock: polling every 3 s, the alert and the signal when the
// device is found offline, and the retry that brings the polling back.
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "app_state_test_support.h"
#include "async/task.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/network/i_network_alerts_navigator.h"
#include "foundation/services/network/network_installer.h"
#include "foundation/services/network/network_service.h"
#include "foundation/services/network/network_status_change_signal.h"

namespace {

using FoundationTesting::SignalLog;
using Services::Network::INetworkService;
using Services::Network::NetworkService;
using Services::Network::NetworkStatusChangeSignal;

// Connectivity as the test sets it; every connection test is counted.
class ScriptedConnection final : public Services::AppState::IAppStateService {
  public:
    bool online = true;
    // Looked at before online, so a failing test says nothing about the connection.
    bool failTests = false;
    int tests = 0;
    std::vector<int> timeouts;

    bool HasFocus() const override { return true; }
    bool HasNetworkConnection() const override { return online; }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    // Counts the call before choosing the outcome, so failed tests are counted too. The returned
    // tasks are already complete, which lets the service act on the answer without a frame
    // passing, and a failure travels inside the task instead of being thrown from the call.
    Async::Task<bool> TestNetworkConnection(int timeout) override {
        ++tests;
        timeouts.push_back(timeout);
        if (failTests)
            return Async::FromException<bool>(std::make_exception_ptr(std::runtime_error("no adapter")));
        return Async::FromResult(online);
    }
};

class RecordingAlerts final : public Services::Network::INetworkAlertsNavigator {
  public:
    void EnqueueNetworkAlert() override { ++enqueued; }
    void DequeueNetworkAlert() override { ++dequeued; }
    // Alerts still up. Two queued for one outage would give 2, which is how a duplicate is
    // noticed.
    int Showing() const { return enqueued - dequeued; }
    int enqueued = 0;
    int dequeued = 0;
};

class NetworkServiceTest : public ::testing::Test {
  protected:
    // The bus, the connection and the alerts are bound before the container is initialized. The
    // signal log is attached before a test calls Bootstrap, so a signal fired during Bootstrap is
    // caught.
    NetworkServiceTest() {
        loop.RunFrame();
        Di::SignalBusInstaller::Install(*project);
        project->BindInstance<Services::AppState::IAppStateService>(connection);
        project->BindInstance<Services::Network::INetworkAlertsNavigator>(alerts);
        project->Install<Services::Network::NetworkInstaller>();
        project->Initialize();
        bus = project->Resolve<Di::SignalBus>();
        signals = std::make_unique<SignalLog<NetworkStatusChangeSignal>>(*bus);
        service = project->Resolve<INetworkService>();
    }
    ~NetworkServiceTest() override {
        // The log was built on the bus, so it is released before the container is disposed.
        signals.reset();
        project->Dispose();
    }

    std::vector<bool> Fired() const {
        std::vector<bool> fired;
        for (const auto& signal : signals->Fired()) fired.push_back(signal.IsConnected);
        return fired;
    }
    // Retries once and reports whether the retry ended.
    bool Retry() {
        // No frame runs here, so true means the retry finished within the call. It does not mean
        // that the connection is back.
        auto retry = service->RetryConnection();
        return retry.Status() == Async::TaskStatus::Succeeded;
    }

    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>();
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::shared_ptr<Di::SignalBus> bus;
    std::unique_ptr<SignalLog<NetworkStatusChangeSignal>> signals;
    std::shared_ptr<INetworkService> service;
};

TEST_F(NetworkServiceTest, WhileOnlineItPollsEveryThreeSecondsAndFiresNothing) {
    // The device is online already, but the service reports no connection until its first test.
    EXPECT_FALSE(service->HasConnection());
    service->Bootstrap();
    EXPECT_EQ(connection->tests, 1) << "the first test answers before Bootstrap returns";
    EXPECT_TRUE(service->HasConnection());
    // Tests fall at 0, 3, 6 and 9 s, which makes four. The extra 0.05 s keeps the last one clear
    // of the edge.
    loop.RunFor(9.05);
    EXPECT_EQ(connection->tests, 4);
    EXPECT_THAT(connection->timeouts, ::testing::Each(10));
    EXPECT_TRUE(signals->Fired().empty());
    EXPECT_EQ(alerts->enqueued, 0);
}

TEST_F(NetworkServiceTest, LaunchedOfflineItShowsTheAlertAndWaitsForASuccessfulRetry) {
    connection->online = false;
    service->Bootstrap();
    EXPECT_FALSE(service->HasConnection());
    EXPECT_EQ(alerts->Showing(), 1) << "queued during Bootstrap";
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false));
    // Ten seconds would hold three more polls, so a count still at 1 shows that polling has
    // stopped.
    loop.RunFor(10);
    EXPECT_EQ(connection->tests, 1) << "no polling while the alert waits";

    EXPECT_TRUE(Retry());
    EXPECT_EQ(alerts->Showing(), 1) << "a retry while offline changes nothing";
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false));

    connection->online = true;
    EXPECT_TRUE(Retry());
    EXPECT_TRUE(service->HasConnection());
    EXPECT_EQ(alerts->Showing(), 0);
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false, true));
    // Taken after the retry, which runs a test of its own. The 6.05 s that follow have room for
    // two polls.
    const int before = connection->tests;
    loop.RunFor(6.05);
    EXPECT_GE(connection->tests, before + 2) << "polling again";
}

TEST_F(NetworkServiceTest, GoingOfflineLaterIsReportedOnceUntilARetrySucceeds) {
    service->Bootstrap();
    // The polls at 0 and 3 s find the device online. It goes offline at 4 s, and the poll at 6 s
    // notices within the next three seconds.
    loop.RunFor(4);
    connection->online = false;
    loop.RunFor(3);
    EXPECT_EQ(alerts->Showing(), 1);
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false));
    const int tests = connection->tests;
    // Four polling periods pass without a test, a second alert or another signal.
    loop.RunFor(12);
    EXPECT_EQ(connection->tests, tests);
    EXPECT_EQ(alerts->enqueued, 1);
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false));
}

// A retry that succeeds within the 3 s wait that follows the failed poll must not leave two loops
// behind: each would queue its own alert at the next outage.
TEST_F(NetworkServiceTest, AQuickSuccessfulRetryKeepsOnePollingLoop) {
    connection->online = false;
    service->Bootstrap();
    loop.RunFor(1);
    connection->online = true;
    EXPECT_TRUE(Retry());
    // Moves the start of the count half a second away from the retry, so no poll falls on the edge
    // of the 30 s window and it holds ten. A second loop would add about ten more.
    loop.RunFor(0.5);
    connection->tests = 0;
    loop.RunFor(30);
    EXPECT_EQ(connection->tests, 10) << "one test every 3 s";

    connection->online = false;
    // Long enough for a poll to find the outage. The total of 2 alerts is the one from launch plus
    // this one.
    loop.RunFor(6);
    EXPECT_EQ(alerts->enqueued, 2);
    EXPECT_EQ(alerts->Showing(), 1) << "the next outage queues one alert";
    EXPECT_THAT(Fired(), ::testing::ElementsAre(false, true, false));
}

TEST_F(NetworkServiceTest, ARetryWhoseTestThrowsFailsAndKeepsTheLastState) {
    connection->online = false;
    service->Bootstrap();
    connection->failTests = true;
    // The task is kept instead of going through the helper, because both its status and its
    // exception are examined. The call itself returns normally, and GetResult raises the error.
    auto retry = service->RetryConnection();
    EXPECT_EQ(retry.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(retry.GetResult(), std::runtime_error);
    EXPECT_FALSE(service->HasConnection());
    EXPECT_EQ(alerts->Showing(), 1);
    connection->failTests = false;
    connection->online = true;
    EXPECT_TRUE(Retry()) << "a later retry still works";
    EXPECT_EQ(alerts->Showing(), 0);
}

TEST_F(NetworkServiceTest, DisposingEndsThePolling) {
    service->Bootstrap();
    // Held as the concrete type because IsPolling is asked of it, and the shared pointer keeps the
    // object alive after the container is disposed.
    auto concrete = project->Resolve<NetworkService>();
    EXPECT_EQ(concrete.get(), service.get()) << "bound to its interfaces and itself";
    // The fixture's destructor disposes the container once more, so this test depends on a second
    // Dispose being accepted.
    project->Dispose();
    const int tests = connection->tests;
    // Nine seconds would hold three polls if the loop were still running.
    loop.RunFor(9);
    EXPECT_EQ(connection->tests, tests);
    EXPECT_FALSE(concrete->IsPolling());
}

}  // namespace
