/*
 * Runs the timers service on virtual time and follows a timer from SetupTimer through storage to
 * its expiry signal. SetupTimer writes the expiry date to the preferences under the timer's key
 * and hands out one timer per key, which later calls reuse; Bootstrap rebuilds the timers from
 * those entries after a restart. The tests move time either with frames, which tick the timers, or
 * by advancing the wall clock, which takes effect at the next frame. SignalLog records the expiry
 * signals from its construction on, so it is made before the expiry it should see.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app_state_test_support.h"
#include "engine/log.h"
#include "foundation/services/timers/timer_expired_signal.h"
#include "foundation/services/timers/timers_service.h"
#include "foundation/services/timers/timers_service_installer.h"

using namespace Services::Timers;
using FoundationTesting::SignalLog;
using System::DateTime;
using System::TimeSpan;

namespace {

class TimersServiceTest : public FoundationTesting::ServicesFixture {
  protected:
    void SetUp() override {
        Compose([](Di::Container& c) { c.Install<TimersServiceInstaller>(); });
    }

    std::shared_ptr<ITimersService> Timers() { return Resolve<ITimersService>(); }
    // The preferences key of one timer's entry. Tests use it to read or plant stored values
    // without going through the service.
    static std::string StoredKey(const std::string& key) { return "TIMERS_DICTIONARY_KEY/" + key; }
};

TEST_F(TimersServiceTest, ExpiryFiresOnceWithItsKeyAndIsStoredAsUnixMilliseconds) {
    SignalLog<TimerExpiredSignal> expired(Bus());
    DateTime expiry = DateTime::Now().AddSeconds(10);
    auto timer = Timers()->SetupTimer("DAILY", expiry);

    EXPECT_EQ(preferences->GetString(StoredKey("DAILY")), std::to_string(expiry.ToUnixTimeMilliseconds()));
    // The list of known keys puts a comma before the key, so a single entry starts with one.
    EXPECT_EQ(preferences->GetString("TIMERS_DICTIONARY_KEY/__dic_keys__"), ",DAILY");
    EXPECT_EQ(Timers()->GetTimer("DAILY"), timer);
    EXPECT_FALSE(Timers()->IsExpired("DAILY"));
    // Compared in milliseconds, the precision in which the date is stored.
    EXPECT_EQ(Timers()->GetExpirationDateTime("DAILY").ToUnixTimeMilliseconds(),
              expiry.ToUnixTimeMilliseconds());

    // 9.9 s and then 0.2 s step across the expiry at 10 s, so the signal can come neither early
    // nor late by more than that window.
    loop.RunFor(9.9);
    EXPECT_EQ(expired.Count(), 0u);
    loop.RunFor(0.2);
    ASSERT_EQ(expired.Count(), 1u);
    EXPECT_EQ(expired.Fired()[0].key, "DAILY");
    EXPECT_TRUE(Timers()->IsExpired("DAILY"));
    loop.RunFor(30);
    EXPECT_EQ(expired.Count(), 1u);
}

TEST_F(TimersServiceTest, NewExpiryRestartsTheCountdownWithoutFiringTheOldOne) {
    SignalLog<TimerExpiredSignal> expired(Bus());
    auto timer = Timers()->SetupTimer("CHEST", DateTime::Now().AddSeconds(5));
    int stops = 0;
    timer->AddOnStopListener([&] { ++stops; });
    loop.RunFor(3);
    // The same timer object comes back, so listeners added earlier stay attached. The old date
    // would have expired 2 s into the next run, the new one after 20 s.
    EXPECT_EQ(Timers()->SetupTimer("CHEST", DateTime::Now().AddSeconds(20)), timer);
    loop.RunFor(10);
    EXPECT_EQ(expired.Count(), 0u);
    EXPECT_EQ(stops, 0);  // stopped without notification
    loop.RunFor(10.1);
    EXPECT_EQ(expired.Count(), 1u);

    // A date already passed stops the timer for good.
    Timers()->SetupTimer("CHEST", DateTime::Now().AddSeconds(-1));
    EXPECT_FALSE(timer->IsRunning());
    loop.RunFor(2);
    EXPECT_EQ(expired.Count(), 1u);
}

// A running timer moved to a date that has passed is stopped before its new date is set: its next
// tick would otherwise find no time left and announce an expiry that nobody set.
TEST_F(TimersServiceTest, ARunningTimerMovedToAPassedDateStopsWithoutFiring) {
    SignalLog<TimerExpiredSignal> expired(Bus());
    auto timer = Timers()->SetupTimer("GIFT", DateTime::Now().AddSeconds(20));
    loop.RunFor(3);
    ASSERT_TRUE(timer->IsRunning());

    // The call comes 3 s into a 20 s countdown, so it is the moved date that stops the timer. The
    // 30 s run afterwards also covers the first date.
    EXPECT_EQ(Timers()->SetupTimer("GIFT", DateTime::Now().AddSeconds(-5)), timer);
    EXPECT_FALSE(timer->IsRunning());
    loop.RunFor(30);
    EXPECT_EQ(expired.Count(), 0u);
    EXPECT_TRUE(Timers()->IsExpired("GIFT"));
}

TEST_F(TimersServiceTest, RestartRecreatesStoredTimersAndPassedOnesStayQuiet) {
    Timers()->SetupTimer("SOON", DateTime::Now().AddMinutes(10));
    Timers()->SetupTimer("LATE", DateTime::Now().AddMinutes(30));
    Restart();
    Engine::WallClock::Advance(TimeSpan::FromMinutes(20));  // closed for 20 minutes
    // Subscribed before Bootstrap, so that a signal sent while the timers are rebuilt would be
    // counted too.
    SignalLog<TimerExpiredSignal> expired(Bus());
    Timers()->Bootstrap();

    ASSERT_NE(Timers()->GetTimer("SOON"), nullptr);
    EXPECT_FALSE(Timers()->GetTimer("SOON")->IsRunning());
    EXPECT_TRUE(Timers()->IsExpired("SOON"));
    EXPECT_TRUE(Timers()->GetTimer("LATE")->IsRunning());
    // 30 minutes less the 20 spent closed leave 10 minutes, or 600 s. SOON had just 10 minutes and
    // passed while closed: it exists again but does not run.
    EXPECT_EQ(Timers()->GetTimer("LATE")->TimeLeft(), 600);
    loop.RunFrames(3);
    EXPECT_EQ(expired.Count(), 0u);
    Engine::WallClock::Advance(TimeSpan::FromMinutes(10));
    loop.RunFrame();
    ASSERT_EQ(expired.Count(), 1u);
    EXPECT_EQ(expired.Fired()[0].key, "LATE");

    Timers()->Bootstrap();  // twice makes no second timer
    EXPECT_EQ(Container().Resolve<Di::TickManager>()->Count(), 2u);
}

TEST_F(TimersServiceTest, MissingKeysAnswerWithoutThrowing) {
    Engine::LogCapture log;
    EXPECT_TRUE(Timers()->IsExpired("NONE"));
    EXPECT_FALSE(Timers()->Has("NONE"));
    // Without a stored date the answer is the current time. The two can be compared for equality
    // because the test clock does not move between the calls.
    EXPECT_EQ(Timers()->GetExpirationDateTime("NONE"), DateTime::Now());
    EXPECT_EQ(Timers()->GetTimer("NONE"), nullptr);
    // The four lookups above log this error twice, not once per call.
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Key not found!", "Key not found!"}));

    preferences->SetString(StoredKey("BROKEN"), "99999999999999999");  // beyond the calendar
    // A stored number too large for a date ends up in the calendar's last year instead of
    // throwing.
    EXPECT_EQ(Timers()->GetExpirationDateTime("BROKEN").Year(), 9999);
}

// Nothing subscribes to the signal in the app: an expiry is then a warning, never a throw inside
// the tick; a subscriber that throws is logged and the timer's other listeners still run.
TEST_F(TimersServiceTest, ExpiryWithoutOrWithAFailingSubscriberNeverEndsTheTick) {
    Engine::LogCapture log;
    auto timer = Timers()->SetupTimer("QUIET", DateTime::Now().AddSeconds(1));
    int heard = 0;
    timer->AddOnTimeIsUpListener([&] { ++heard; });
    loop.RunFor(1.1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "TimerExpiredSignal"));

    // Kept in a variable because Unsubscribe at the end needs the same delegate.
    Engine::Delegate<void(const TimerExpiredSignal&)> failing(
        [](const TimerExpiredSignal&) { throw std::runtime_error("subscriber failed"); });
    Bus().Subscribe<TimerExpiredSignal>(failing);
    Timers()->SetupTimer("QUIET", DateTime::Now().AddSeconds(1));
    loop.RunFor(1.1);
    // The second SetupTimer reused the timer, so the listener added before the first expiry counts
    // again, although the signal's subscriber threw.
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "subscriber failed"));
    Bus().Unsubscribe<TimerExpiredSignal>(failing);
}

}  // namespace
