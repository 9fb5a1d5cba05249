/*
 * Implements the service interfaces in memory, with public fields that a test sets beforehand and
 * reads afterwards. Analytics calls become lines of text to compare, while connection tests and
 * permission requests are counted and answered from the current field values. Answers come back as
 * completed tasks, so the calling code can go on without a frame; connection tests can also be
 * made to fail or to wait for the test's signal.
 */
#pragma once
// Scriptable stand-ins for the services the root modals use.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "async/task.h"
#include "async/waits.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"

namespace ModalsTest {

// Every event as "category/action", with its parameters as " key=value" in order.
class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    std::vector<std::string> events;

    // A parameter named key with value 5 gives "category/action key=5". The second parameter set
    // is left out of the text.
    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr parameters,
                    Services::Analytics::AnalyticsParametersPtr) override {
        std::string event = category + "/" + action;
        // The parameters may be null, in which case the event is just its category and action.
        if (parameters)
            for (const auto& [key, value] : *parameters) event += " " + key + "=" + value.ToText();
        events.push_back(event);
    }
};

// Connectivity as the test sets it. With `holdAnswers` each test waits until Answer().
class ScriptedConnection final : public Services::AppState::IAppStateService {
  public:
    bool online = true;
    bool failTests = false;
    bool holdAnswers = false;
    int tests = 0;

    bool HasFocus() const override { return true; }
    bool HasNetworkConnection() const override { return online; }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    // Failure is checked first, so failTests wins over holdAnswers. It comes back as a faulted
    // task and is not thrown from the call itself. Failed and held tests are counted too.
    Async::Task<bool> TestNetworkConnection(int) override {
        ++tests;
        if (failTests)
            return Async::FromException<bool>(
                std::make_exception_ptr(std::runtime_error("reachability failed")));
        if (!holdAnswers) return Async::FromResult(online);
        _held.emplace_back();
        return _held.back().Task();
    }
    // Answers all waiting tests with the connectivity of this moment, not that of the time they
    // were asked. The list is moved out first, because completing a test may run code that starts
    // another one, which would add to the list during the loop.
    void Answer() {
        auto held = std::move(_held);
        _held.clear();
        for (auto& answer : held) answer.TrySetResult(online);
    }

  private:
    std::vector<Async::CompletionSource<bool>> _held;
};

// Permissions held as the test sets them; requests are counted and answered at once with the
// current status.
class ScriptedPermissions final : public Services::Permissions::IPermissionService {
  public:
    std::map<Services::Permissions::PermissionType, bool> granted;
    int requests = 0;

    // Looking up a type that the test has not set adds it as false, so permissions start out as
    // not granted.
    bool GetPermissionStatus(Services::Permissions::PermissionType type) override { return granted[type]; }
    Async::Task<bool> TryGetPermission(Services::Permissions::PermissionType type) override {
        ++requests;
        return Async::FromResult(granted[type]);
    }
};

using ScriptedRemoteConfig = Services::RemoteConfig::Testing::ScriptedRemoteConfig;

}  // namespace ModalsTest
