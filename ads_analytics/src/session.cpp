/*
 * Numbers the launches, works out how many days have passed since the first one, and reports both
 * the launch and its cohort to the hub. Initialize reads the stored count and cohort time, sends
 * the session number before the events, and stores the new count last. The helpers turn dates into
 * day numbers, text and ISO weeks.
 */
#include "ads_analytics/session.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/wall_clock.h"

namespace Zorbin::Analytics::Utils {

namespace {

// Counts whole days, so subtracting two results gives calendar days: 23:50 and 00:10 the next
// morning are 1 day apart.
std::int64_t DayNumber(const System::DateTime& date) {
    return date.Ticks() / System::TimeSpan::TicksPerDay;
}

std::string DateText(const System::DateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return text;
}

// GCC 12 at -O1 takes the analytics values' variant for a string that may be uninitialised: a
// false alarm, silenced for these two builders only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void ReportSessionNumber(IAnalyticsHub& hub, int sessionNumber) {
    hub.SetUserProperty("session_number", AnalyticsValue(sessionNumber));
}

AnalyticsParametersPtr CohortParameters(const System::DateTime& now) {
    return MakeParameters({{"cohort_day", now.DayOfYear()},
                           {"cohort_week", Session::GetIso8601WeekOfYear(now)},
                           {"cohort_month", now.Month()},
                           {"cohort_year", now.Year()},
                           {"cohort_date", DateText(now)}});
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

Session::Session(std::shared_ptr<Engine::IPreferences> preferences)
    : _storage(std::move(preferences), std::string(StoragePrefix)) {}

// The ISO week number is that of the Thursday in the same week. If 1 January is a Friday after a
// leap year, isoDay is 4, the Thursday is day 366 of the old year, and 365 / 7 + 1 gives week 53.
int Session::GetIso8601WeekOfYear(const System::DateTime& date) {
    // Monday to Wednesday lie in the same ISO week as the Thursday after them.
    const int dayOfWeek = date.DayOfWeek();  // 0 = Sunday
    System::DateTime day = date.Date();
    // Moving these days forward by three keeps them in their week, so the Thursday found below is
    // the same.
    if (dayOfWeek >= 1 && dayOfWeek <= 3) day = day.AddDays(3);
    // Weeks start on Monday; the first one has four days in the year.
    const int isoDay = (day.DayOfWeek() + 6) % 7;  // 0 = Monday
    const System::DateTime thursday = day.AddDays(3 - isoDay);
    return (thursday.DayOfYear() - 1) / 7 + 1;
}

void Session::Initialize(IAnalyticsHub& hub) {
    _sessionNumber = _storage.GetInt(kSessionNumber) + 1;
    ReportSessionNumber(hub, _sessionNumber);
    const System::DateTime now = Engine::WallClock::Now();
    const std::string cohortText = _storage.GetString(kCohortDay);
    long long cohortMs = 0;
    bool haveCohort = false;
    // Empty or non-numeric text makes stoll throw, and text with a tail such as "12x" uses 2 of 3
    // characters; both leave haveCohort false.
    try {
        std::size_t used = 0;
        cohortMs = std::stoll(cohortText, &used);
        haveCohort = used == cohortText.size();
    } catch (const std::exception&) {
    }
    // The first launch writes the cohort time even if one is stored. A later launch without a
    // readable one starts again at retention day 0 but sends no "first" event.
    if (_sessionNumber == 1 || !haveCohort) {
        if (_sessionNumber != 1)
            Engine::Debug::LogWarning("[Analytics] no cohort date kept; this launch starts one");
        _storage.SetString(kCohortDay, std::to_string(now.ToUnixTimeMilliseconds()));
        _retentionDay = 0;
    } else {
        // The stored time is turned to local time before its date is taken, so the day changes at
        // local midnight. The result can be negative if the clock was set back.
        const System::DateTime cohort = System::DateTime::FromUnixTimeMilliseconds(cohortMs).ToLocalTime();
        _retentionDay = static_cast<int>(DayNumber(now.Date()) - DayNumber(cohort.Date()));
    }
    // The "first" event goes out before "started", and the same cohort values are then set as user
    // properties.
    if (_sessionNumber == 1) {
        auto cohort = CohortParameters(now);
        hub.TrackEvent("session", "first", cohort, nullptr);
        hub.SetUserPropertiesBulk(*cohort);
    }
    hub.TrackEvent("session", "started", nullptr, nullptr);
    // Stored after the hub calls, so if one of them throws, the next launch gets the same number
    // again.
    _storage.SetInt(kSessionNumber, _sessionNumber);
}

}  // namespace Zorbin::Analytics::Utils
