/*
 * Launches the analytics hub on an in-memory preferences store and compares what its modules are
 * told about sessions: the cohort, the session number, the retention day and the ISO 8601 week. A
 * launch sets the test wall clock, builds a new hub, adds a recording module and initialises the
 * hub. Hubs share nothing but the preferences, so these alone carry the first date and the session
 * count from one launch to the next. The recorder turns calls into lines of text, so the tests
 * check order as well as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/analytics.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"

namespace {

using namespace Zorbin::Analytics;
using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;

// Writes every call it gets, parameters included, as one line.
class Recorder final : public Modules::IEventsTracker, public Modules::IUserPropsTracker {
  public:
    // `parameters` must not be null here, as it is read unchecked. The pairs are written in the
    // map's own order, which the expected lines depend on.
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr&) override {
        std::string line = "event " + category + "_" + action;
        for (const auto& [key, value] : *parameters) line += " " + key + "=" + value.ToText();
        lines.push_back(line);
    }
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override {
        lines.push_back("property " + name + "=" + value.ToText());
    }
    std::vector<std::string> lines;
};

struct Launches {
    Engine::Testing::VirtualLoop loop;
    // Stands for one installation: launches on the same object count on, and a new object starts
    // again at session 1.
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();

    // One launch at `localTime` in a zone `offsetHours` from UTC; what the modules received.
    std::vector<std::string> Launch(DateTime utc, double offsetHours, int* retentionDay = nullptr) {
        Engine::WallClock::SetForTests(utc, TimeSpan::FromHours(offsetHours));
        Analytics hub(preferences);
        auto recorder = std::make_shared<Recorder>();
        // The recorder has to be added before Initialize, because the session's properties and
        // events are sent while the hub initialises.
        hub.AddInitialModule(recorder);
        hub.Initialize();
        // Read here because the hub is a local and is gone once the launch returns.
        if (retentionDay) *retentionDay = hub.Session()->GetRetentionDay();
        return recorder->lines;
    }
};

TEST(AnalyticsSession, TheFirstLaunchReportsItsCohortAndEveryLaunchItsStart) {
    Launches launches;
    // 2024 is a leap year, so 30 December is day 365 of 366. It is a Monday whose week holds
    // Thursday 2 January 2025, which makes it ISO week 1 although the cohort year stays 2024.
    auto first = launches.Launch(DateTime(2024, 12, 30, 9, 0, 0, 0, DateTimeKind::Utc), 0);
    EXPECT_EQ(first,
              (std::vector<std::string>{
                  "property session_number=1",
                  "event session_first cohort_day=365 cohort_week=1 cohort_month=12 cohort_year=2024 "
                  "cohort_date=2024-12-30 session_number=1 retention_day=0",
                  "property cohort_day=365", "property cohort_week=1", "property cohort_month=12",
                  "property cohort_year=2024", "property cohort_date=2024-12-30", "property session_number=1",
                  "property retention_day=0", "event session_started session_number=1 retention_day=0"}));
    // Eleven hours later on the same day: the number rises to 2, and neither the cohort nor the
    // retention property is sent again.
    auto second = launches.Launch(DateTime(2024, 12, 30, 20, 0, 0, 0, DateTimeKind::Utc), 0);
    EXPECT_EQ(second, (std::vector<std::string>{"property session_number=2",
                                                "event session_started session_number=2 retention_day=0"}));
    EXPECT_EQ(launches.preferences->GetInt("@ZB_ANALYTICS/SESSION_NUMBER"), 2);
}

TEST(AnalyticsSession, RetentionCountsLocalCalendarDaysOnBothSides) {
    struct Case {
        const char* name;
        DateTime firstUtc, laterUtc;
        double offsetHours;
        int retentionDay;
    };
    // Retention is the difference of local dates, not of elapsed days. At UTC+3 the second case
    // runs from 01:30 on the 10th to 00:30 on the 11th: 23 hours, yet day 1. The third is an hour
    // short of seven full days and still gives 7. A clock set back gives a negative day, which is
    // not raised to 0.
    const Case cases[] = {
        // 01:30 local on the 10th is 22:30 UTC on the 9th: still the same local day later on.
        {"first launch just after local midnight", DateTime(2025, 3, 9, 22, 30, 0, 0, DateTimeKind::Utc),
         DateTime(2025, 3, 10, 15, 0, 0, 0, DateTimeKind::Utc), 3, 0},
        {"the next local day", DateTime(2025, 3, 9, 22, 30, 0, 0, DateTimeKind::Utc),
         DateTime(2025, 3, 10, 21, 30, 0, 0, DateTimeKind::Utc), 3, 1},
        {"a week on in UTC", DateTime(2025, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc),
         DateTime(2025, 3, 8, 11, 0, 0, 0, DateTimeKind::Utc), 0, 7},
        {"a clock set back", DateTime(2025, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc),
         DateTime(2025, 3, 8, 12, 0, 0, 0, DateTimeKind::Utc), 0, -2},
    };
    for (const auto& c : cases) {
        Launches launches;
        launches.Launch(c.firstUtc, c.offsetHours);
        // No case expects 99, so a launch that left the value unset would fail.
        int retentionDay = 99;
        launches.Launch(c.laterUtc, c.offsetHours, &retentionDay);
        EXPECT_EQ(retentionDay, c.retentionDay) << c.name;
    }
}

TEST(AnalyticsSession, TheHubsValuesReplaceTheCallersAndWeeksFollowIso8601) {
    Launches launches;
    launches.Launch(DateTime(2025, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc), 0);
    // Built by hand rather than through Launch, because this hub must stay alive to track an
    // event. The wall clock still stands where the launch above put it, hence session 2 on day 0.
    Analytics hub(launches.preferences);
    auto recorder = std::make_shared<Recorder>();
    hub.AddInitialModule(recorder);
    hub.Initialize();
    auto parameters = std::make_shared<AnalyticsParameters>();
    parameters->insert_or_assign("session_number", AnalyticsValue(std::string("x")));
    hub.TrackEvent("assist", "request", parameters, nullptr);
    EXPECT_EQ(recorder->lines.back(), "event assist_request session_number=2 retention_day=0");
    EXPECT_EQ(parameters->at("session_number").ToText(), "2") << "the caller's own map";

    // Weeks start on Monday and belong to the year of their Thursday. Sunday 1 January 2023
    // therefore still falls in week 52 of 2022, and Sunday 3 January 2021 in week 53 of 2020.
    EXPECT_EQ(Utils::Session::GetIso8601WeekOfYear(DateTime(2024, 12, 30)), 1);
    EXPECT_EQ(Utils::Session::GetIso8601WeekOfYear(DateTime(2023, 1, 1)), 52);
    EXPECT_EQ(Utils::Session::GetIso8601WeekOfYear(DateTime(2021, 1, 3)), 53);
    EXPECT_EQ(Utils::Session::GetIso8601WeekOfYear(DateTime(2025, 6, 18)), 25);
}

}  // namespace
