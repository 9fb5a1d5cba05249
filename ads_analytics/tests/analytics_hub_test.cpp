/*
 * Checks how the analytics hub passes calls on to its modules: by the interfaces a module
 * implements, in registration order, and past a module that throws. The fake modules write each
 * call they receive to one shared journal, so a single list shows both who was called and in what
 * order. Modules can be registered directly or added beforehand to be registered by Initialize,
 * and both ways are covered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads_analytics/analytics.h"
#include "engine/log.h"

namespace {

using namespace Zorbin::Analytics;

// A module with the trackers chosen by the test, writing "<name>.<call>" to a shared list.
struct Journal {
    // One list for all modules of a test, so the order between modules can be compared as well.
    std::vector<std::string> lines;
};

// Tracks events only, so user ids and properties must not reach it. With fail set it throws after
// writing its line, and the journal still proves that the call arrived.
class EventsModule : public Modules::IEventsTracker {
  public:
    EventsModule(std::shared_ptr<Journal> journal, std::string name, bool fail = false)
        : _journal(std::move(journal)), _name(std::move(name)), _fail(fail) {}
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr&) override {
        _journal->lines.push_back(_name + ".event " + category + "_" + action);
        // Kept as the pointer itself, so a test can tell whether two modules were given the same
        // map.
        lastParameters = parameters;
        if (_fail) throw std::runtime_error(_name + " failed");
    }
    AnalyticsParametersPtr lastParameters;

  protected:
    std::shared_ptr<Journal> _journal;
    std::string _name;
    bool _fail;
};

// Adds user ids and user properties to event tracking, so that one module answers to every kind of
// call used here.
class FullModule final : public EventsModule,
                         public Modules::IUserIdTracker,
                         public Modules::IUserPropsTracker {
  public:
    using EventsModule::EventsModule;
    void SetUserId(const std::string& userId) override {
        _journal->lines.push_back(_name + ".userId " + userId);
        if (_fail) throw std::runtime_error(_name + " failed");
    }
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override {
        _journal->lines.push_back(_name + ".property " + name + "=" + value.ToText());
        if (_fail) throw std::runtime_error(_name + " failed");
    }
};

TEST(AnalyticsHub, CallsReachTheModulesOfTheirKindInRegistrationOrder) {
    auto journal = std::make_shared<Journal>();
    Analytics hub;
    auto events = std::make_shared<EventsModule>(journal, "events");
    auto full = std::make_shared<FullModule>(journal, "full");
    hub.SetUserId("early");  // no module yet: reaches nobody
    // The full module is registered first, so its line comes before that of the events module for
    // each event.
    hub.RegisterAnalyticsModule(full);
    hub.RegisterAnalyticsModule(events);

    hub.SetUserId("abc");
    AnalyticsParameters properties;
    properties.insert_or_assign("af_status", std::string("Organic"));
    properties.insert_or_assign("session_number", 1);
    // The bulk call arrives as one SetUserProperty per entry, and the number 1 is written as text.
    hub.SetUserPropertiesBulk(properties);
    auto parameters = MakeParameters({{"length", 5}});
    hub.TrackEvent("assist", "request", parameters, nullptr);
    // Covers two edge cases at once: an empty action, which leaves a trailing underscore in the
    // journal, and null parameters.
    hub.TrackEvent("session_duration_tracker", "", nullptr, nullptr);

    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"full.userId abc", "full.property af_status=Organic",
                                        "full.property session_number=1", "full.event assist_request",
                                        "events.event assist_request", "full.event session_duration_tracker_",
                                        "events.event session_duration_tracker_"}));
    // Both modules last saw the call with null parameters. Equal pointers show that the hub made
    // one new map for the call and not one for each module.
    EXPECT_EQ(full->lastParameters, events->lastParameters);
    ASSERT_NE(events->lastParameters, nullptr) << "a null map is replaced by a new one";
}

TEST(AnalyticsHub, AFailingModuleIsLoggedAndTheOthersStillGetTheCall) {
    auto journal = std::make_shared<Journal>();
    Analytics hub;
    // The failing module is registered first; otherwise the second line would not show that the
    // hub carries on after an exception.
    hub.RegisterAnalyticsModule(std::make_shared<FullModule>(journal, "first", true));
    hub.RegisterAnalyticsModule(std::make_shared<EventsModule>(journal, "second"));
    Engine::LogCapture log;
    // The parameter value is a marker: the last check makes sure that it does not appear in the
    // log with the failure.
    EXPECT_NO_THROW(hub.TrackEvent("app", "quit", MakeParameters({{"secret_word", "kept out"}}), nullptr));
    EXPECT_NO_THROW(hub.SetUserId("abc"));
    EXPECT_NO_THROW(hub.SetUserProperty("name", "value"));
    // The event reaches both modules, but the user id and the property reach only the first, since
    // the second tracks events alone.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"first.event app_quit", "second.event app_quit",
                                                        "first.userId abc", "first.property name=value"}));
    // One error for each of the three calls, as only the first module throws.
    ASSERT_EQ(log.Messages(Engine::LogType::Error).size(), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "a module failed at TrackEvent"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "first failed"));
    EXPECT_FALSE(log.Contains("kept out"));
}

TEST(AnalyticsHub, InitialModulesRegisterWhenTheHubInitialisesAndTwiceMeansTwice) {
    auto journal = std::make_shared<Journal>();
    Analytics hub;
    auto module = std::make_shared<EventsModule>(journal, "m");
    // The module is only set aside here. The early event therefore reaches nobody, and it is not
    // delivered later either.
    hub.AddInitialModule(module);
    hub.TrackEvent("app", "early", nullptr, nullptr);
    EXPECT_TRUE(journal->lines.empty());
    hub.Initialize();
    // A second registration of the same module is not filtered out, so one event is delivered to
    // it twice.
    hub.RegisterAnalyticsModule(module);
    hub.TrackEvent("app", "late", nullptr, nullptr);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"m.event app_late", "m.event app_late"}));
}

}  // namespace
