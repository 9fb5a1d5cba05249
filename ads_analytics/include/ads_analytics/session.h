#pragma once
// The analytics session: counts launches in the hub's own store ("@ZB_ANALYTICS/"), remembers
// the first launch as the cohort date and reports the first launch and every launch as events.
//
// The retention day counts whole local calendar days from the cohort's local date to today's,
// both in the device's local time, so a first launch near midnight is not a day off.
#include <memory>
#include <string_view>

#include "ads_analytics/quillo/storage.h"
#include "engine/datetime.h"
#include "foundation/services/analytics/analytics_hub.h"

namespace Zorbin::Analytics::Utils {

class Session {
  public:
    static constexpr std::string_view StoragePrefix = "@ZB_ANALYTICS";
    static constexpr std::string_view kSessionNumber = "SESSION_NUMBER";
    static constexpr std::string_view kCohortDay = "COHORT_DATE";

    explicit Session(std::shared_ptr<Engine::IPreferences> preferences);

    // Once per process, after the modules have registered with `hub`.
    void Initialize(IAnalyticsHub& hub);
    int GetSessionNumber() const { return _sessionNumber; }
    int GetRetentionDay() const { return _retentionDay; }

    static int GetIso8601WeekOfYear(const System::DateTime& date);

  private:
    QuilloSdk::Core::Utils::Storage _storage;
    int _sessionNumber = 0;
    int _retentionDay = 0;
};

}  // namespace Zorbin::Analytics::Utils
