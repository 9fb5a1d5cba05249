#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/wall_clock.h"
#include "foundation/services/ntp/ntp_service.h"
#include "ntp_test_support.h"
#include "testing_peers/run_until_settled.h"
#include "testing_peers/sntp_responder.h"

using namespace Services::Ntp;
using Engine::Testing::AwaitResult;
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
const TimeSpan kLocalOffset = TimeSpan::FromHours(2);

// Within a millisecond: the base's moment is kept in single precision.
::testing::AssertionResult Near(const DateTime& actual, const DateTime& expected,
                                TimeSpan tolerance = TimeSpan::FromMilliseconds(1)) {
    TimeSpan off = actual - expected;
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
        Engine::WallClock::SetForTests(DateTime(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc), kLocalOffset);
        responder.SetTransmitTime(kNewYear2024);
    }
    void TearDown() override {
        if (service) service->Dispose();
        Engine::Application::Reset();
    }

    std::shared_ptr<NtpService> MakeService(bool useLocalTime = false, std::uint16_t port = 0) {
        auto config = std::make_shared<FakeRemoteConfig>();
        config->values["useLocalTime"] = ParameterVariant(useLocalTime ? "true" : "false");
        auto settings = std::make_shared<NtpSettings>();
        settings->NtpServer = "localhost";
        settings->NtpPort = port ? port : responder.Port();
        settings->ReplyTimeout = 100ms;
        service = std::make_shared<NtpService>(config, settings);
        return service;
    }

    DateTime Now(const std::shared_ptr<NtpService>& ntp) { return AwaitResult(loop, ntp->GetNtpTime()); }

    std::vector<std::string> Errors() const { return log.Messages(Engine::LogType::Error); }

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
    double elapsed = Engine::Time::RealtimeSinceStartup() - before;
    EXPECT_TRUE(Near(Now(ntp), first.AddSeconds(elapsed)));
}

TEST_F(NtpServiceTest, LocalTimeSwitchSendsNothingAndFollowsTheDeviceClock) {
    auto ntp = MakeService(/*useLocalTime=*/true);
    auto bootstrap = ntp->Bootstrap();
    EXPECT_TRUE(bootstrap.IsCompleted()) << "no query to wait for";
    EXPECT_TRUE(Near(Now(ntp), DateTime::Now(), kDeviceTolerance));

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
    EXPECT_FALSE(early.IsCompleted());

    auto bootstrap = ntp->Bootstrap();
    DateTime answer = AwaitResult(loop, early);
    EXPECT_TRUE(bootstrap.IsCompleted());
    DateTime base = DateTime(2024, 1, 1, 2, 0, 0, 0, DateTimeKind::Local);
    EXPECT_GE(answer, base - TimeSpan::FromMilliseconds(1));
    EXPECT_LE(answer, base + TimeSpan::FromSeconds(Engine::Testing::VirtualLoop::kFrame) +
                          TimeSpan::FromMilliseconds(1));
}

TEST_F(NtpServiceTest, UnusableRepliesFailATryEachAndTheNextTryGoesOn) {
    responder.Enqueue(SntpReply::KissOfDeath);
    responder.Enqueue(SntpReply::Short);
    responder.Enqueue(SntpReply::NoReply);
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    EXPECT_EQ(responder.RequestCount(), 4u);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("kiss-of-death reply (RATE)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("too short: 40 of 48 bytes"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("within 100 ms"), std::string::npos) << errors[2];
    EXPECT_TRUE(Near(Now(ntp), DateTime(2024, 1, 1, 2, 0, 0, 0, DateTimeKind::Local)));
}

TEST_F(NtpServiceTest, FourFailedTriesLogFourErrorsThenTheDeviceClockIsTheBase) {
    responder.SetDefault(SntpReply::KissOfDeath);
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    EXPECT_EQ(responder.RequestCount(), 4u);
    EXPECT_EQ(Errors().size(), 4u);
    EXPECT_TRUE(Near(Now(ntp), DateTime::Now(), kDeviceTolerance));
    EXPECT_EQ(log.Entries().size(), 4u) << "no further message after the fallback";
}

TEST_F(NtpServiceTest, AnUnresolvableServerFailsEachTry) {
    auto config = std::make_shared<FakeRemoteConfig>();
    auto settings = std::make_shared<NtpSettings>();
    settings->NtpServer = "nonexistent.invalid";
    service = std::make_shared<NtpService>(config, settings);
    AwaitResult(loop, service->Bootstrap());
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[3].find("Cannot resolve \"nonexistent.invalid\""), std::string::npos) << errors[3];
    EXPECT_TRUE(Near(Now(service), DateTime::Now(), kDeviceTolerance));
}

TEST_F(NtpServiceTest, AFocusChangeTakesAFreshBaseAndAFailedOneKeepsTheLast) {
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    loop.RunFor(60);  // time passes before the focus change

    responder.SetTransmitTime(kNewYear2024 + 3600);
    DateTime rebased = DateTime(2024, 1, 1, 3, 0, 0, 0, DateTimeKind::Local);
    Engine::Application::SetFocus(false);
    RunUntilSettled(loop, [&] {
        auto now = ntp->GetNtpTime();
        return now.IsCompleted() && now.GetResult() >= rebased - TimeSpan::FromSeconds(1);
    });
    DateTime afterRebase = Now(ntp);
    EXPECT_LT(afterRebase - rebased, TimeSpan::FromSeconds(1))
        << "counts on from the new answer, not from the start";
    EXPECT_GE(afterRebase - rebased, -TimeSpan::FromMilliseconds(1));

    responder.SetDefault(SntpReply::KissOfDeath);
    Engine::Application::SetFocus(true);
    RunUntilSettled(loop, [&] { return log.Contains(Engine::LogType::Exception, "kiss-of-death"); });
    double before = Engine::Time::RealtimeSinceStartup();
    DateTime kept = Now(ntp);
    loop.RunFor(10);
    EXPECT_TRUE(Near(Now(ntp), kept.AddSeconds(Engine::Time::RealtimeSinceStartup() - before)));
    EXPECT_EQ(responder.RequestCount(), 3u);
}

TEST_F(NtpServiceTest, AfterDisposeFocusChangesAskNothing) {
    auto ntp = MakeService();
    AwaitResult(loop, ntp->Bootstrap());
    ntp->Dispose();
    Engine::Application::SetFocus(false);
    loop.RunFrames(10);
    EXPECT_EQ(responder.RequestCount(), 1u);
}

}  // namespace
