/*
 * Test doubles that stand in for the analytics collaborators and write down what they are asked to
 * do. The hub and the module doubles hold one CallLog by shared pointer, so the order of calls
 * across different objects can be checked as a single list. Argument values go into public fields
 * of each double, where a test reads them after the call. The Firebase double keeps no log and
 * plays back a list of answers that the test has filled in beforehand.
 */
#pragma once
// Recording stand-ins of the analytics hub, its sink modules and the app-analytics SDK.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"

namespace Services::Analytics::Testing {

using namespace Zorbin::Analytics;

// Every call of the hub and the modules, in order, as "<who>.<what>" lines.
struct CallLog {
    std::vector<std::string> calls;
};

struct RecordedEvent {
    std::string category;
    std::string action;
    AnalyticsParametersPtr parameters;
    AnalyticsParametersPtr options;
};

class RecordingHub final : public IAnalyticsHub {
  public:
    explicit RecordingHub(std::shared_ptr<CallLog> log) : _log(std::move(log)) {}

    std::vector<RecordedEvent> events;
    // SetUserId adds to this list and writes no line to the call log.
    std::vector<std::string> userIds;

    void Initialize() override { _log->calls.push_back("hub.Initialize"); }
    void RegisterAnalyticsModule(std::shared_ptr<Modules::IAnalyticsModule>) override {}
    void SetUserId(const std::string& userId) override { userIds.push_back(userId); }
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override {
        _log->calls.push_back("hub.SetUserProperty " + name + "=" + value.ToText());
    }
    void SetUserPropertiesBulk(const AnalyticsParameters&) override {}
    void TrackScreenView(const std::string&) override {}
    void TrackEvent(const std::string& category, const std::string& action, AnalyticsParametersPtr parameters,
                    AnalyticsParametersPtr options) override {
        // A null map has to be replaced first, because the next line dereferences it. If the
        // caller passed a map, session_number is written into that same map, replacing an earlier
        // value, and the caller sees the change.
        if (!parameters) parameters = std::make_shared<AnalyticsParameters>();
        parameters->insert_or_assign("session_number", "1");
        // The record keeps the pointers and not copies of the maps, so a later change to a map
        // also shows in the recorded event.
        events.push_back({category, action, parameters, options});
        _log->calls.push_back("hub.TrackEvent " + category + "/" + action);
    }
    void TrackNotificationOpen(const std::string&) override {}

  private:
    std::shared_ptr<CallLog> _log;
};

// A module whose start is only recorded, as "<name>.Initialize".
template <class Module>
class FakeStartedModule final : public Module {
  public:
    FakeStartedModule(std::shared_ptr<CallLog> log, std::string name)
        : _log(std::move(log)), _name(std::move(name)) {}
    void Initialize() override { _log->calls.push_back(_name + ".Initialize"); }

  private:
    std::shared_ptr<CallLog> _log;
    std::string _name;
};

// Its attribution fill completes when the test says so.
class FakeAppsFlyerModule final : public AppsFlyerModule::IAppsFlyerAnalyticsModule {
  public:
    explicit FakeAppsFlyerModule(std::shared_ptr<CallLog> log) : _log(std::move(log)) {}

    std::string appId, devKey;
    std::optional<AppsFlyerModule::PermittedEvents> permittedEvents;
    // The two timeouts stay at -1 until a call gets as far as storing them, which tells a call
    // that never arrived from one that passed a real value.
    int iosAttTimeout = -1;
    bool anonymizeUser = true;
    float fillTimeout = -1;
    Async::CompletionSource<> fill;
    bool failInitialize = false;

    void Initialize(const std::string& appId_, const std::string& devKey_,
                    std::optional<AppsFlyerModule::PermittedEvents> permitted, int attTimeout,
                    bool anonymize) override {
        // Logged before the throw, so a refused start still leaves its line in the log while the
        // fields below keep their initial values.
        _log->calls.push_back("appsflyer.Initialize");
        if (failInitialize) throw std::runtime_error("attribution SDK refused to start");
        appId = appId_;
        devKey = devKey_;
        permittedEvents = std::move(permitted);
        iosAttTimeout = attTimeout;
        anonymizeUser = anonymize;
    }
    Async::Task<> FillAttribution(float timeout) override {
        _log->calls.push_back("appsflyer.FillAttribution");
        fillTimeout = timeout;
        return fill.Task();
    }
    void SetCustomAppsFlyerCampaign(const AppsFlyerModule::AppsFlyerCampaignData& data) override {
        // The data goes into the campaign storage and not into a field or the log, so a test has
        // to read it back from the storage.
        AppsFlyerModule::AppsFlyerCampaignStorage().SetAppsFlyerCampaignData(data);
    }

  private:
    std::shared_ptr<CallLog> _log;
};

class FakeFirebaseSdk final : public FirebaseModule::IFirebaseAnalytics {
  public:
    // Used up in order, one per call. With {none, "abc"} the first call returns a failed task, the
    // second returns "abc", and a third throws std::out_of_range from at(), directly and not
    // through the task.
    std::vector<std::optional<std::string>> answers;  // none: the call fails
    int calls = 0;

    Async::Task<std::string> GetAnalyticsInstanceIdAsync() override {
        auto answer = answers.at(static_cast<std::size_t>(calls++));
        if (!answer)
            return Async::FromException<std::string>(
                std::make_exception_ptr(std::runtime_error("no instance id")));
        return Async::FromResult(*answer);
    }
};

}  // namespace Services::Analytics::Testing
