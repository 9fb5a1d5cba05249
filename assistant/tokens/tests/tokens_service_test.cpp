// The token economy on a virtual loop: a test wall clock stands for network time, the saved
// packages are texts that outlive the service (so a test restarts it over them), and a root stack
// holds the reward presenter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assistant/tokens/tokens_service.h"
#include "di/context.h"
#include "engine/log.h"
#include "engine/testing/ui_world.h"
#include "engine/time.h"
#include "engine/wall_clock.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "orders/i_levels_rewards_service.h"
#include "orders/presenter_screen.h"
#include "orders/testing/queued_rewards.h"
#include "profile/testing/text_saving_service.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/screen_template.h"

namespace {

using Game::Services::LevelsRewards::ILevelsRewardsService;
using Game::Services::LevelsRewards::Testing::QueuedRewards;
using Services::SavingService::Testing::TextSavingService;
using Services::Tokens::TokensService;
using Services::Tokens::TokensUpdateData;
using Services::Tokens::TokensUpdateReason;
using Services::Tokens::TokenType;
using System::DateTime;
using System::DateTimeKind;
using System::TimeSpan;

// Network time read from the test wall clock, as a local time or as a universal one; it can fail
// a number of times.
class WallClockNtp final : public Services::Ntp::INtpService {
  public:
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    Async::Task<DateTime> GetNtpTime() override {
        if (failures > 0) {
            --failures;
            // Thrown from the call itself, as this is no coroutine; a caller that awaits the
            // result meets it inside its own try block all the same.
            throw std::runtime_error("time server gone");
        }
        // Both readings name the same moment and differ only in kind, which is what the midnight
        // cases vary.
        return Async::FromResult(universal ? Engine::WallClock::UtcNow() : Engine::WallClock::Now());
    }

    bool universal = false;
    int failures = 0;
};

class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr,
                    Services::Analytics::AnalyticsParametersPtr) override {
        // The event's parameters are dropped; the tests count names such as
        // "assistant/tokens_over".
        events.push_back(category + "/" + action);
    }
    void SetUserProperty(const std::string& key, const Services::Analytics::AnalyticsValue& value) override {
        // Kept in order of arrival, so the last entry is the latest total reported.
        properties.emplace_back(key, value.ToText());
    }

    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> properties;
};

const TimeSpan kOffset = TimeSpan::FromHours(3);

// A local time of the test zone as the instant it names.
DateTime LocalAt(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    // The local reading is first labelled universal and then moved back by the offset: midnight on
    // 2 March becomes 21:00 UTC on 1 March.
    return DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc) - kOffset;
}

class Tokens : public UiTest::UiWorld {
  protected:
    Tokens() {
        // Noon on 1 March, local time, so unless a test moves the clock the next restoration is
        // twelve hours off.
        SetClock(LocalAt(2026, 3, 1, 12));
        loop.RunFrame();
        auto canvas = MakeCanvas("RootCanvas");
        auto installer = Engine::GameObject::CreateRect("RootScreens", canvas->Transform())
                             ->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
        installer->Settings().ScreensPrefabs = {
            Zorbin::Navigation::MakeScreenTemplate<Game::Orders::PresenterScreen>("Root/Presenter")};
        // The container gets the same rewards object that Start hands to the service, so the
        // presenter screen can show what the service has queued.
        context.AddBindings(
            [this](Di::Container& c) { c.Bind<ILevelsRewardsService>().FromInstance(rewards); });
        context.AddInstaller(installer.Lock());
        // Bindings and installers are added before this call, and the navigator can be resolved
        // only after it.
        context.Compose();
        root =
            context.Container().ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
    }
    ~Tokens() override {
        // Disposing cancels the restoration wait, and the frame that follows lets the loop's
        // coroutine finish while the fixture's objects still exist.
        if (service) service->Dispose();
        loop.RunFrame();
        context.Dispose();
        // The time scale is global, and the paused test leaves it at 0 for whichever test comes
        // next.
        Engine::Time::SetTimeScale(1);
    }

    void SetClock(DateTime utc) { Engine::WallClock::SetForTests(utc, kOffset); }

    // A service over the saved texts, started; the one before it is disposed, as at a restart.
    TokensService& Start() {
        // Ends the earlier service's loop, so that two loops do not restore the balance side by
        // side.
        if (service) service->Dispose();
        // A new store over the same texts sees what the old one wrote with Save(), so a test that
        // restarts the service saves first.
        store = std::make_shared<TextSavingService>(texts);
        service = std::make_shared<TokensService>(ntp, remote, store, analytics, rewards, root);
        // Listening begins before Bootstrap, or the Initial update would be missed.
        service->TokenUpdate().AddListener([this](TokensUpdateData data) { updates.push_back(data); });
        auto started = service->Bootstrap();
        loop.RunUntil([&] { return started.IsCompleted(); });
        started.GetResult();
        return *service;
    }
    template <class T>
    T Saved(const std::string& key, T absent) {
        store->Save();
        // Reads through a second saving service, so the check covers what was written out and not
        // just the live container. Tests pass -1 for an absent key because a stored count is never
        // negative.
        return TextSavingService(texts).GetPackage<T>(key, absent)->Item();
    }
    int Restorations() const {
        int count = 0;
        // The comparison adds 1 for a restoration and 0 for any other reason.
        for (const auto& update : updates) count += update.Reason == TokensUpdateReason::Restoration;
        return count;
    }

    Di::Context context{"Project"};
    std::shared_ptr<Zorbin::Navigation::StackNavigator> root;
    std::shared_ptr<WallClockNtp> ntp = std::make_shared<WallClockNtp>();
    std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    // Held by the fixture and not by the store, so the texts live on when Start replaces the
    // store.
    std::shared_ptr<TextSavingService::Texts> texts = std::make_shared<TextSavingService::Texts>();
    std::shared_ptr<TextSavingService> store;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<QueuedRewards> rewards = std::make_shared<QueuedRewards>();
    std::shared_ptr<TokensService> service;
    std::vector<TokensUpdateData> updates;
};

TEST_F(Tokens, ANewProfileStartsWithTheAllowanceAndTheNextMidnight) {
    Engine::LogCapture log;
    auto& tokens = Start();
    EXPECT_EQ(tokens.GetTokens(), 90000);
    EXPECT_EQ(tokens.VideoReward(), 888);
    EXPECT_EQ(tokens.RestorationTime().ToUniversalTime(), LocalAt(2026, 3, 2, 0));
    // Compares the whole list, so a restoration or a second update during the start would fail the
    // test.
    EXPECT_EQ(updates, (std::vector<TokensUpdateData>{{90000, TokensUpdateReason::Initial}}));
    EXPECT_TRUE(log.Contains("[Tokens] current tokens 90000"));
}

TEST_F(Tokens, RemoteAmountsAndOrderAreTaken) {
    remote->values["dailyTokensAllowance"] = Services::RemoteConfig::ParameterVariant(std::int64_t{500});
    remote->values["rewardedVideoTokensAmount"] = Services::RemoteConfig::ParameterVariant(std::int64_t{20});
    // Given as text, so the service has to read "false" as a boolean.
    remote->values["spendFreeFirst"] = Services::RemoteConfig::ParameterVariant("false");
    auto& tokens = Start();
    EXPECT_EQ(tokens.GetTokens(), 500);
    EXPECT_EQ(tokens.VideoReward(), 20);
    tokens.AddTokens(TokenType::Purchased, 10, TokensUpdateReason::Bonus);
    // Purchased tokens go first here: 10 of the 15 come from them and 5 from the free 500, which
    // leaves 0 and 495.
    tokens.SpendTokens(15);
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/PAYED_TOKENS", -1), 0);
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/FREE_TOKENS", -1), 495);
}

struct MidnightCase {
    const char* name;
    DateTime now;  // universal
    bool universalNetworkTime;
    DateTime restoration;  // universal
};

class TokensMidnight : public Tokens, public ::testing::WithParamInterface<MidnightCase> {};

// The day turns at the family's midnight however the time reached the service; at UTC midnight a
// child three hours east would get the new day's tokens at three in the morning.
TEST_P(TokensMidnight, IsTheLocalOne) {
    // Set before Start, because the service picks its restoration date while it starts.
    SetClock(GetParam().now);
    ntp->universal = GetParam().universalNetworkTime;
    auto& tokens = Start();
    EXPECT_EQ(tokens.RestorationTime().ToUniversalTime(), GetParam().restoration);
    auto left = tokens.GetRestorationTimeLeft();
    // Network time arrives in a finished task, so the result can be read without running the loop,
    // and no time passes between the two readings.
    EXPECT_EQ(left.GetResult(), GetParam().restoration - GetParam().now);
}

// In the small-hours cases, 01:30 local on 2 March is still 22:30 UTC on 1 March. The next UTC
// midnight would be 03:00 local that day; the expected date is local midnight on 3 March.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokensMidnight,
    ::testing::Values(
        MidnightCase{"LocalEvening", LocalAt(2026, 3, 1, 22), false, LocalAt(2026, 3, 2, 0)},
        MidnightCase{"UniversalEvening", LocalAt(2026, 3, 1, 22), true, LocalAt(2026, 3, 2, 0)},
        // Past local midnight but before UTC midnight: the next one is the local one a day on.
        MidnightCase{"LocalSmallHours", LocalAt(2026, 3, 2, 1, 30), false, LocalAt(2026, 3, 3, 0)},
        MidnightCase{"UniversalSmallHours", LocalAt(2026, 3, 2, 1, 30), true, LocalAt(2026, 3, 3, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tokens, RestoresAtMidnightOnceKeepingPurchasedTokens) {
    SetClock(LocalAt(2026, 3, 1, 23, 59));
    auto& tokens = Start();
    tokens.SpendTokens(1000);
    tokens.AddTokens(TokenType::Purchased, 50, TokensUpdateReason::Bonus);
    // The clock moves with the loop: 50 s bring it to 23:59:50, still before midnight, and the
    // next 20 s to 00:00:10.
    loop.RunFor(50);
    EXPECT_EQ(Restorations(), 0);
    loop.RunFor(20);
    EXPECT_EQ(Restorations(), 1);
    // The allowance of 90000 plus the 50 purchased; the 89000 free tokens left over are replaced,
    // not added to.
    EXPECT_EQ(updates.back(), (TokensUpdateData{90050, TokensUpdateReason::Restoration}));
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/FREE_TOKENS", -1), 90000)
        << "not the allowance plus what was left";
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/TOKEN_SPENT_IN_DAY", -1), 0);
    // The restoration clears the day's count but leaves the lifetime total alone.
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/TOTAL_TOKEN_SPENT", -1), 1000);
    EXPECT_EQ(tokens.RestorationTime().ToUniversalTime(), LocalAt(2026, 3, 3, 0));
    // Ten more minutes show that the restoration has moved the date on; with the old one still
    // stored, every round would restore again.
    loop.RunFor(600, 1.0);
    EXPECT_EQ(Restorations(), 1);
}

// A paused game (time scale 0) stops scaled time, not the day.
TEST_F(Tokens, RestoresWhileTheGameIsPaused) {
    SetClock(LocalAt(2026, 3, 1, 23, 59));
    auto& tokens = Start();
    tokens.SpendTokens(1000);
    Engine::Time::SetTimeScale(0);
    // Midnight is 60 s away, so the restoration has 10 s to spare, provided the loop's wait
    // ignores the time scale.
    loop.RunFor(70);
    EXPECT_EQ(Restorations(), 1);
    EXPECT_EQ(tokens.GetTokens(), 90000);
}

struct AbsenceCase {
    const char* name;
    bool appClosed;  // else it slept in the background, running no frames
};

class TokensAbsence : public Tokens, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(TokensAbsence, RestoresOnceAndTakesTheComingMidnight) {
    // Leaves 10 tokens, so a balance of 90000 afterwards can only come from a restoration.
    Start().SpendTokens(89990);
    // From noon on 1 March to noon on 4 March. Three midnights pass, yet one restoration is
    // expected, and the next date is 5 March.
    Engine::WallClock::Advance(TimeSpan::FromDays(3));
    if (GetParam().appClosed) {
        store->Save();
        // Drops the first service's updates, so that the count covers the restart alone.
        updates.clear();
        Start();
    } else {
        // The clock jumped but no loop time passed, so the wait already under way has to run out
        // first; it lasts MaxWait at most, and one second more covers the check.
        loop.RunFor(static_cast<double>(TokensService::MaxWait.count()) + 1);
    }
    EXPECT_EQ(Restorations(), 1);
    EXPECT_EQ(service->GetTokens(), 90000);
    EXPECT_EQ(service->RestorationTime().ToUniversalTime(), LocalAt(2026, 3, 5, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TokensAbsence,
                         ::testing::Values(AbsenceCase{"AppClosed", true},
                                           AbsenceCase{"AppInBackground", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start took the device clock, a year ahead, while the time server was out of reach.
TEST_F(Tokens, ADateTakenFromAClockAheadIsTakenAgain) {
    SetClock(LocalAt(2027, 3, 1, 12));
    // Starting here stores 2 March 2027 as the restoration date.
    Start().SpendTokens(1000);
    SetClock(LocalAt(2026, 3, 1, 12));
    // With the clock back in 2026, the stored date is over a year off, far beyond 25 hours. After
    // the current wait, CheckTimer stores 2 March 2026 and leaves the balance at 89000.
    loop.RunFor(static_cast<double>(TokensService::MaxWait.count()) + 1);
    EXPECT_EQ(service->RestorationTime().ToUniversalTime(), LocalAt(2026, 3, 2, 0));
    EXPECT_EQ(Restorations(), 0);
    EXPECT_EQ(service->GetTokens(), 89000);
}

TEST_F(Tokens, TheRestorationLoopOutlivesAFailure) {
    // With 90 s to midnight, the first wait is capped at 60 s and ends at 23:59:30, where the
    // check meets the failing clock. The retry comes 60 s later, at 00:00:30, and restores.
    SetClock(LocalAt(2026, 3, 1, 23, 58, 30));
    Engine::LogCapture log;
    Start().SpendTokens(1000);
    // Set after Start, so the failure strikes the running loop and not Bootstrap.
    ntp->failures = 1;
    loop.RunFor(static_cast<double>((TokensService::MaxWait + TokensService::RetryDelay).count()) + 10);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "time server gone"));
    EXPECT_EQ(Restorations(), 1);
    EXPECT_EQ(service->GetTokens(), 90000);
}

struct SpendCase {
    const char* name;
    std::int32_t free, purchased;
    bool spendFreeFirst, unlimited;
    std::int32_t spend;
    // The state after both spends of the test, not after the first alone.
    std::int32_t freeAfter, purchasedAfter, spentAfter;
    int tokensOver;
};

class TokensSpending : public Tokens, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(TokensSpending, TakesFromTheContainersInOrder) {
    const auto& c = GetParam();
    remote->values["spendFreeFirst"] =
        Services::RemoteConfig::ParameterVariant(c.spendFreeFirst ? "true" : "false");
    auto& tokens = Start();
    tokens.SetTokens(TokenType::Free, c.free);
    tokens.SetTokens(TokenType::Purchased, c.purchased);
    tokens.SetUnlimitedTokens(c.unlimited);
    // Removes the Initial and Purchase updates raised by the set-up, so that only those of the
    // spends are counted below.
    updates.clear();
    Engine::LogCapture log;

    // An accepted row counts at least the extra token of the second spend, so a total of 0 marks a
    // refusal.
    const bool refused = c.spentAfter == 0;
    tokens.SpendTokens(c.spend);
    // In "FreeFirst" the 120 leave 0 free and 30 purchased, and this token brings them to 29 with
    // 121 spent. In "MoreThanTheBalance" it falls on an empty balance and must not track
    // "tokens_over" a second time.
    tokens.SpendTokens(refused ? c.spend : 1);  // again, once the first may have emptied the balance

    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/FREE_TOKENS", -1), c.freeAfter);
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/PAYED_TOKENS", -1), c.purchasedAfter);
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/TOTAL_TOKEN_SPENT", -1), c.spentAfter);
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/TOKEN_SPENT_IN_DAY", -1), c.spentAfter);
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "assistant/tokens_over"),
              c.tokensOver);
    EXPECT_EQ(tokens.IsAvailable(), c.unlimited || c.freeAfter + c.purchasedAfter >= 1);
    if (refused) {
        EXPECT_TRUE(updates.empty());
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Tokens] refused to spend"));
    } else {
        // One update for each accepted spend, even when there was nothing left to take.
        ASSERT_EQ(updates.size(), 2u);
        EXPECT_EQ(updates.back(),
                  (TokensUpdateData{c.freeAfter + c.purchasedAfter, TokensUpdateReason::Spend}));
        ASSERT_FALSE(analytics->properties.empty());
        EXPECT_EQ(analytics->properties.back(),
                  (std::pair<std::string, std::string>("totalTokenSend", std::to_string(c.spentAfter))));
    }
}

// "TheLargestAnswer" and "AbsurdRefused" pin the limit from both sides: 100000 is accepted and
// 100001 is not. "AlreadyEmpty" tracks no event because its balance was never above 0, and
// "Unlimited" counts 71 tokens without taking any.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokensSpending,
    ::testing::Values(
        //        name                     free purch first  unlim  spend   free' purch' spent over
        SpendCase{"FreeFirst", 100, 50, true, false, 120, 0, 29, 121, 0},
        SpendCase{"PurchasedFirst", 100, 50, false, false, 120, 29, 0, 121, 0},
        SpendCase{"MoreThanTheBalance", 10, 0, true, false, 25, 0, 0, 26, 1},
        SpendCase{"AlreadyEmpty", 0, 0, true, false, 5, 0, 0, 6, 0},
        SpendCase{"TheLargestAnswer", 100000, 0, true, false, 100000, 0, 0, 100001, 1},
        SpendCase{"Unlimited", 0, 0, true, true, 70, 0, 0, 71, 0},
        SpendCase{"NegativeRefused", 100, 50, true, false, -40, 100, 50, 0, 0},
        SpendCase{"AbsurdRefused", 100, 50, true, false, 100001, 100, 50, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tokens, UnlimitedTokensAreAnnouncedAsAPurchase) {
    auto& tokens = Start();
    // With nothing to spend, the availability checked below comes from the unlimited flag alone.
    tokens.SetTokens(TokenType::Free, 0);
    EXPECT_FALSE(tokens.IsAvailable());
    tokens.SetUnlimitedTokens(true);
    EXPECT_TRUE(tokens.UnlimitedTokens());
    EXPECT_TRUE(tokens.IsAvailable());
    // The update carries the real balance, 0, so a listener has to ask for the flag separately.
    EXPECT_EQ(updates.back(), (TokensUpdateData{0, TokensUpdateReason::Purchase}));
}

TEST_F(Tokens, ARewardedVideoGrantsThroughThePresentedRewards) {
    auto& tokens = Start();
    auto rewarded = tokens.RewardForVideo();
    // Lets the pushed screen become the current one before it is looked up.
    loop.RunFrames(5);
    auto* presenter = dynamic_cast<Game::Orders::PresenterScreen*>(root->Current().Lock().get());
    ASSERT_NE(presenter, nullptr);
    ASSERT_EQ(presenter->Rewards().size(), 1u);
    EXPECT_EQ(presenter->Rewards()[0].rewardType, TokensService::FreeTokensRewardType);
    EXPECT_EQ(presenter->Rewards()[0].amount, 888);
    EXPECT_FALSE(rewarded.IsCompleted()) << "the grant waits for the child to see the reward";

    // What the presentation does when it applies a free-tokens reward.
    tokens.AddTokens(TokenType::Free, presenter->Rewards()[0].amount, TokensUpdateReason::Advertisement);
    // Completes what RewardForVideo awaits; the frames after it let the task resume and finish.
    presenter->FinishPresentation();
    loop.RunFrames(5);
    EXPECT_TRUE(rewarded.IsCompleted());
    rewarded.GetResult();
    // The starting 90000 plus the video's 888.
    EXPECT_EQ(updates.back(), (TokensUpdateData{90888, TokensUpdateReason::Advertisement}));
}

TEST_F(Tokens, TheBalanceAndTheDateOutliveARestart) {
    auto& first = Start();
    first.SpendTokens(300);
    first.AddTokens(TokenType::Purchased, 40, TokensUpdateReason::Bonus);
    // Read now, because the second Start replaces the service that `first` refers to.
    const DateTime restoration = first.RestorationTime().ToUniversalTime();
    // Without this, the second service would open the texts without the spend and the bonus.
    store->Save();
    updates.clear();

    auto& second = Start();
    EXPECT_EQ(second.GetTokens(), 90000 - 300 + 40);
    EXPECT_EQ(second.RestorationTime().ToUniversalTime(), restoration);
    // The saved 89740 is announced as the initial balance; the allowance is for a profile without
    // a saved count.
    EXPECT_EQ(updates, (std::vector<TokensUpdateData>{{89740, TokensUpdateReason::Initial}}));
    EXPECT_EQ(Saved<std::int32_t>("ASSISTANT/TOTAL_TOKEN_SPENT", -1), 300);
}

}  // namespace
