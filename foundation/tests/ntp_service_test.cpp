/*
 * Runs the time service against a local SNTP responder on a virtual loop and a test wall clock, so
 * that both the server's time and the device's time are chosen by the tests. They follow the time
 * base through its life: taken at bootstrap, advanced with real time, replaced after a focus
 * change, kept when a refresh fails, and taken from the device clock when four tries have failed.
 * Evidence comes from the returned times, the captured log and the responder's request count.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/wall_clock.h"
#include "foundation/services/ntp/ntp_service.h"
#include "ntp_test_support.h"
#include "testing_peers/pinned_names.h"
#include "testing_peers/run_until_settled.h"
#include "testing_peers/sntp_responder.h"

using namespace Services::Ntp;
using Engine::Testing::AwaitResult;
using Engine::Testing::PinnedNames;
using Engine::Testing::RunUntilSettled;
using Engine::Testing::SntpReply;
using Engine::Testing::SntpResponder;
using Services::Ntp::Testing::FakeRemoteConfig;
using Services::RemoteConfig::ParameterVariant;
using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;
using namespace std::chrono_literals;

namespace {

// 2024-01-01 00:00 UTC in NTP seconds.
constexpr std::uint32_t kNewYear2024 = 3'913'056'000u;
// An offset other than zero makes a mix-up of UTC and local time visible: the server's midnight
// has to read as 02:00.
const TimeSpan kLocalOffset = TimeSpan::FromHours(2);

// Within a millisecond: the base's moment is kept in single precision.
::testing::AssertionResult Near(const DateTime& actual, const DateTime& expected,
                                TimeSpan tolerance = TimeSpan::FromMilliseconds(1)) {
    TimeSpan off = actual - expected;
    // The difference carries a sign, so a time that is too early needs a check of its own.
    if (off < -tolerance || off > tolerance)
        return ::testing::AssertionFailure() << actual.ToIsoString() << " is " << off.TotalMilliseconds()
                                             << " ms from " << expected.ToIsoString();
    return ::testing::AssertionSuccess();
}

// The test wall clock runs on the loop's frame time, which starts a frame behind the clock that
// real time since start-up reads; device-clock comparisons allow for that frame.
const TimeSpan kDeviceTolerance =
    TimeSpan::FromSeconds(Engine::Testing::VirtualLoop::kFrame) + TimeSpan::FromMilliseconds(1);

class NtpServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Application::Reset();
        // The device clock stands in 2026 and the server's in 2024, so an answer shows at once
        // which of the two it came from.
        Engine::WallClock::SetForTests(DateTime(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc), kLocalOffset);
        responder.SetTransmitTime(kNewYear2024);
    }
    void TearDown() override {
        // Tests that build a service of their own leave this one null. Disposing comes before the
        // reset, while the application state the service listens to is still in place.
        if (service) service->Dispose();
        Engine::Application::Reset();
    }

    // The responder answers from a thread of its own: a reply is waited for long enough that a
    // loaded machine still delivers it in time. Tests where no reply comes pass a short wait.
    std::shared_ptr<NtpService> MakeService(bool useLocalTime = false,
                                            std::chrono::milliseconds replyTimeout = 10s) {
        auto config = std::make_shared<FakeRemoteConfig>();
        config->values["useLocalTime"] = ParameterVariant(useLocalTime ? "true" : "false");
        auto settings = std::make_shared<NtpSettings>();
        settings->NtpServer = "localhost";
        settings->NtpPort = responder.Port();
        settings->ReplyTimeout = replyTimeout;
        // Kept in the fixture so that TearDown can dispose it even when a test stops at a failed
        // assertion. A second call in the same test would replace the first service without
        // disposing it.
        service = std::make_shared<NtpService>(config, settings);
        return service;
    }

    // Runs the loop until the answer is there, so the loop's time may move on during the call.
    DateTime Now(const std::shared_ptr<NtpService>& ntp) { return AwaitResult(loop, ntp->GetNtpTime()); }

    std::vector<std::string> Errors() const { return log.Messages(Engine::LogType::Error); }

    // Members are destroyed in reverse order, so the fixture lets go of the service before the
    // responder, the log and the loop it works with.
    PinnedNames names;
    Engine::Testing::VirtualLoop loop;
    Engine::LogCapture log;
    SntpResponder responder;
    std::shared_ptr<NtpService> service;
};

TEST_F(NtpServiceTest, TheServerAnswerIsTheBaseInLocalTimeAndRunsOnWithRealTime) {
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    DateTime expected = DateTime(2024, 1, 1, 2, 0, 0, 0, DateTimeKind::Local);
    DateTime first = Now(ntp);
    EXPECT_TRUE(Near(first, expected));
    EXPECT_EQ(first.Kind(), DateTimeKind::Local);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(responder.RequestCount(), 1u);

    double before = Engine::Time::RealtimeSinceStartup();
    loop.RunFor(90);
    // Elapsed time is measured and not taken as 90, so the check does not depend on where the
    // loop's last frame ends.
    double elapsed = Engine::Time::RealtimeSinceStartup() - before;
    EXPECT_TRUE(Near(Now(ntp), first.AddSeconds(elapsed)));
}

TEST_F(NtpServiceTest, LocalTimeSwitchSendsNothingAndFollowsTheDeviceClock) {
    auto ntp = MakeService(/*useLocalTime=*/true);
    auto bootstrap = ntp->Bootstrap();
    // Checked before the loop has run at all, so the bootstrap must complete within the call
    // itself.
    EXPECT_TRUE(bootstrap.IsCompleted()) << "no query to wait for";
    EXPECT_TRUE(Near(Now(ntp), DateTime::Now(), kDeviceTolerance));

    // A base taken once would now be five hours behind. The focus changes that follow would make a
    // service that uses the server ask again, yet the count must stay at 0.
    Engine::WallClock::Advance(TimeSpan::FromHours(5));  // the device clock is moved
    Engine::Application::SetFocus(false);
    Engine::Application::SetFocus(true);
    loop.RunFrames(10);
    EXPECT_TRUE(Near(Now(ntp), DateTime::Now(), kDeviceTolerance));
    EXPECT_EQ(responder.RequestCount(), 0u);
}

TEST_F(NtpServiceTest, ACallerBeforeBootstrapWaitsForTheBase) {
    auto ntp = MakeService();
    auto early = ntp->GetNtpTime();
    loop.RunFrames(5);
    // The service has no base yet, and running frames alone must not produce one.
    EXPECT_FALSE(early.IsCompleted());

    auto bootstrap = ntp->Bootstrap();
    DateTime answer = AwaitResult(loop, early);
    EXPECT_TRUE(bootstrap.IsCompleted());
    DateTime base = DateTime(2024, 1, 1, 2, 0, 0, 0, DateTimeKind::Local);
    EXPECT_GE(answer, base - TimeSpan::FromMilliseconds(1));
    // The waiting caller may be resumed up to a frame after the base was taken, so the answer may
    // lie that much later than 02:00.
    EXPECT_LE(answer, base + TimeSpan::FromSeconds(Engine::Testing::VirtualLoop::kFrame) +
                          TimeSpan::FromMilliseconds(1));
}

TEST_F(NtpServiceTest, UnusableRepliesFailATryEachAndTheNextTryGoesOn) {
    responder.Enqueue(SntpReply::KissOfDeath);
    responder.Enqueue(SntpReply::Short);
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    // Two queued bad replies use up two tries, and the third gets the responder's normal answer:
    // three requests, two errors, and a base from the server.
    EXPECT_EQ(responder.RequestCount(), 3u);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("kiss-of-death reply (RATE)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("too short: 40 of 48 bytes"), std::string::npos) << errors[1];
    EXPECT_TRUE(Near(Now(ntp), DateTime(2024, 1, 1, 2, 0, 0, 0, DateTimeKind::Local)));
}

// Each way a try can fail, four times over: four errors, then the device clock is the base.
TEST_F(NtpServiceTest, FourFailedTriesLogFourErrorsThenTheDeviceClockIsTheBase) {
    std::promise<void> release;
    // The lookup blocks until the promise is fulfilled at the end of the test. The future is
    // shared and copied into the function because several lookups may wait on it at the same time.
    auto neverAnswers = [answer = release.get_future().share()](const std::string&) {
        answer.wait();
        return Engine::Net::NameLookup{};
    };
    struct Case {
        const char* name;
        SntpReply reply;
        const char* server;
        bool lookupHangs;
        const char* fragment;
        std::size_t requests;
    };
    // The last number is the requests the responder should see. It is 0 where the name cannot be
    // resolved, because without an address there is nowhere to send to, and 4 where each try gets
    // as far as a query.
    const std::vector<Case> cases = {
        {"kiss-of-death", SntpReply::KissOfDeath, "localhost", false, "kiss-of-death", 4},
        {"no reply", SntpReply::NoReply, "localhost", false, "within 100 ms", 4},
        {"unresolvable", SntpReply::Good, "nonexistent.invalid", false,
         "Cannot resolve \"nonexistent.invalid\"", 0},
        {"lookup never answers", SntpReply::Good, "time.mooble.test", true,
         "Cannot resolve \"time.mooble.test\" within 100 ms", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<PinnedNames> hanging;
        // The optional limits the blocking lookup to the one case that needs it and removes it
        // when the iteration ends.
        if (c.lookupHangs) hanging.emplace(neverAnswers);
        SntpResponder peer;
        peer.SetDefault(c.reply);
        auto settings = std::make_shared<NtpSettings>();
        settings->NtpServer = c.server;
        settings->NtpPort = peer.Port();
        settings->ReplyTimeout = 100ms;
        auto ntp = std::make_shared<NtpService>(std::make_shared<FakeRemoteConfig>(), settings);
        // The log belongs to the fixture and collects over all cases, so it is emptied to make the
        // counts below those of this case alone.
        log.Clear();
        AwaitResult(loop, ntp->Bootstrap());
        EXPECT_EQ(peer.RequestCount(), c.requests);
        auto errors = log.Messages(Engine::LogType::Error);
        ASSERT_EQ(errors.size(), 4u);
        EXPECT_NE(errors[3].find(c.fragment), std::string::npos) << errors[3];
        // Entries covers every type of message, so four here together with four errors above means
        // that nothing else was logged.
        EXPECT_EQ(log.Entries().size(), 4u) << "no further message after the fallback";
        EXPECT_TRUE(Near(Now(ntp), DateTime::Now(), kDeviceTolerance));
        ntp->Dispose();
    }
    // Lookups that are still blocked can return from here on. If an assertion ends the test
    // earlier, destroying the promise wakes them as well.
    release.set_value();
}

TEST_F(NtpServiceTest, AFocusChangeTakesAFreshBaseAndAFailedOneKeepsTheLast) {
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    loop.RunFor(60);  // time passes before the focus change

    // One hour more on the server makes the new base 03:00 local time, far from anything the old
    // base could give.
    responder.SetTransmitTime(kNewYear2024 + 3600);
    DateTime rebased = DateTime(2024, 1, 1, 3, 0, 0, 0, DateTimeKind::Local);
    Engine::Application::SetFocus(false);
    // The old base keeps answering while the new query is under way, with a time shortly after
    // 02:00. Only a result from 02:59:59 on shows that the new base has arrived.
    RunUntilSettled(loop, [&] {
        auto now = ntp->GetNtpTime();
        return now.IsCompleted() && now.GetResult() >= rebased - TimeSpan::FromSeconds(1);
    });
    DateTime afterRebase = Now(ntp);
    // If the time run before the focus change were added to the new base, the result would pass
    // this one-second limit.
    EXPECT_LT(afterRebase - rebased, TimeSpan::FromSeconds(1))
        << "counts on from the new answer, not from the start";
    EXPECT_GE(afterRebase - rebased, -TimeSpan::FromMilliseconds(1));

    responder.SetDefault(SntpReply::KissOfDeath);
    Engine::Application::SetFocus(true);
    // A refresh that fails is logged as an exception, unlike the failed bootstrap tries, which are
    // logged as errors. Waiting for it makes sure the attempt is over before the old base is
    // examined.
    RunUntilSettled(loop, [&] { return log.Contains(Engine::LogType::Exception, "kiss-of-death"); });
    double before = Engine::Time::RealtimeSinceStartup();
    DateTime kept = Now(ntp);
    loop.RunFor(10);
    EXPECT_TRUE(Near(Now(ntp), kept.AddSeconds(Engine::Time::RealtimeSinceStartup() - before)));
    // One request for the bootstrap, one for losing the focus and one for regaining it: the failed
    // refresh is not repeated.
    EXPECT_EQ(responder.RequestCount(), 3u);
}

TEST_F(NtpServiceTest, AfterDisposeFocusChangesAskNothing) {
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    ntp->Dispose();
    Engine::Application::SetFocus(false);
    loop.RunFrames(10);
    // The single request is the one from the bootstrap.
    EXPECT_EQ(responder.RequestCount(), 1u);
}

}  // namespace
