// The token display over a scripted token economy, on the virtual clock.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/container.h"
#include "engine/testing/ui_world.h"
#include "orders/testing/queued_rewards.h"
#include "ui/tokens/tokens_indicator.h"

namespace TokensTest {
namespace {

using Services::Tokens::TokensUpdateReason;
using Services::Tokens::TokenType;
using UI::Components::TokensIndicator;

// A balance the test sets and a restoration time it chooses; changes raise the event.
class ScriptedTokens final : public Services::Tokens::ITokensService {
  public:
    Utils::Events::Event<Services::Tokens::TokensUpdateData>& TokenUpdate() override { return update; }
    // Finishes without waiting, so a restoration can reach the label before Change returns.
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override { co_return restorationLeft; }
    Async::Task<> RewardForVideo() override { co_return; }
    void SetUnlimitedTokens(bool) override {}
    System::DateTime RestorationTime() override { return {}; }
    std::int32_t GetTokens() override { return balance; }
    void AddTokens(TokenType, std::int32_t value, TokensUpdateReason reason) override {
        Change(balance + value, reason);
    }
    // Raises no event, unlike AddTokens and SpendTokens, which go through Change.
    void SetTokens(TokenType, std::int32_t value) override { balance = value; }
    bool UnlimitedTokens() override { return false; }
    void SpendTokens(std::int32_t tokens) override { Change(balance - tokens, TokensUpdateReason::Spend); }
    Async::Task<> Bootstrap() override { co_return; }
    bool IsAvailable() override { return balance > 0; }
    std::int32_t VideoReward() override { return 0; }

    void Change(std::int32_t to, TokensUpdateReason reason) {
        // Must precede the event: the indicator asks GetTokens for the balance and ignores the
        // number in the event.
        balance = to;
        update.Invoke({balance, reason});
    }

    std::int32_t balance = 20;
    System::TimeSpan restorationLeft = System::TimeSpan::FromSeconds(3600);
    Utils::Events::InvokableEvent<Services::Tokens::TokensUpdateData> update;
};

// Outlives the world's objects, which hold on to the services until the world goes.
struct ScriptedServices {
    std::shared_ptr<ScriptedTokens> tokens = std::make_shared<ScriptedTokens>();
    std::shared_ptr<Game::Services::LevelsRewards::Testing::QueuedRewards> rewards =
        std::make_shared<Game::Services::LevelsRewards::Testing::QueuedRewards>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

// The order of the bases matters: they are destroyed in reverse, so the world and its objects go
// first, while the services still exist.
class TokensDisplay : public ScriptedServices, public UiTest::UiWorld {
  protected:
    // Builds the indicator over the scripted services. A test that needs another starting balance
    // or restoration time sets it before this call, because Start reads both.
    void Make() {
        canvas = MakeCanvas("Canvas");
        auto root = MakeRect("Indicator", canvas, {0, 0, 300, 100});
        TokensIndicator::Fields fields;
        fields.greenBg = MakeImage("GreenBg", root, {0, 0, 300, 100});
        fields.redBg = MakeImage("RedBg", root, {0, 0, 300, 100});
        fields.greenArrows = MakeImage("GreenArrows", root, {10, 10, 30, 30});
        fields.redArrows = MakeImage("RedArrows", root, {10, 10, 30, 30});
        fields.tokens =
            MakeRect("Tokens", root, {50, 50, 100, 40})->GameObject().AddComponent<Engine::UI::Text>();
        fields.timeLeft =
            MakeRect("Time", root, {50, 0, 100, 40})->GameObject().AddComponent<Engine::UI::Text>();
        fields.lighting = MakeRect("Light", root, {0, 0, 300, 100});
        // A copy for the tests, which look at the same images and labels as the indicator.
        f = fields;
        container->Bind<Services::Tokens::ITokensService>().FromInstance(tokens);
        container->Bind<Game::Services::LevelsRewards::ILevelsRewardsService>().FromInstance(rewards);
        indicator = root->GameObject().AddComponent<TokensIndicator>();
        indicator->SetFields(fields);
        // Fields and services must be in place before the frame below, which lets Start run.
        indicator->Inject(*container);
        loop.RunFrame();
    }

    // The numbers shown over `seconds`, one entry per change.
    std::vector<std::string> ShownOver(double seconds) {
        // The text already on display is the first entry, so an unchanged label gives a list of
        // one.
        std::vector<std::string> shown{f.tokens->GetText()};
        // Samples every 0.02 s; a number that comes and goes between two samples is missed.
        for (double t = 0; t < seconds; t += 0.02) {
            loop.RunFor(0.02);
            if (f.tokens->GetText() != shown.back()) shown.push_back(f.tokens->GetText());
        }
        return shown;
    }

    Engine::Ref<Engine::UI::Canvas> canvas;
    TokensIndicator::Fields f;
    Engine::Ref<TokensIndicator> indicator;
};

TEST_F(TokensDisplay, StartsWithTheBalanceAndNoFlash) {
    tokens->balance = 1500;
    Make();
    EXPECT_EQ(f.tokens->GetText(), "1.5K");
    for (const auto& image : {f.greenBg, f.redBg, f.greenArrows, f.redArrows}) EXPECT_EQ(image->Color().a, 0);
}

TEST_F(TokensDisplay, ASpendFlashesRedWhileCountingDown) {
    Make();
    tokens->SpendTokens(3);
    // The animation waits 0.1 s first, so this is 0.4 s into it: the 0.25 s fade-in is over and
    // the arrows' fade-out at 0.75 s has not begun.
    loop.RunFor(0.5);
    EXPECT_GT(f.redBg->Color().a, 0);
    EXPECT_GT(f.redArrows->Color().a, 0);
    EXPECT_EQ(f.greenBg->Color().a, 0);
    // A subset, because the count may already have left 20 when sampling starts. The window ends 2
    // s after the spend, past the 0.1 + 1.25 = 1.35 s at which the red background is gone.
    EXPECT_THAT(ShownOver(1.5), ::testing::IsSubsetOf({"20", "19", "18", "17"}));
    EXPECT_EQ(f.tokens->GetText(), "17");
    EXPECT_EQ(f.redBg->Color().a, 0) << "faded out after the animation";
}

TEST_F(TokensDisplay, AGainFlashesGreen) {
    Make();
    tokens->Change(25, TokensUpdateReason::Advertisement);
    loop.RunFor(0.5);
    EXPECT_GT(f.greenBg->Color().a, 0);
    EXPECT_EQ(f.redBg->Color().a, 0);
    // Again 2 s in total, well past the end of the count at 0.1 + 1 = 1.1 s.
    loop.RunFor(1.5);
    EXPECT_EQ(f.tokens->GetText(), "25");
}

TEST_F(TokensDisplay, ARestorationSetsTheNumberAtOnceAndCorrectsTheCountdown) {
    Make();
    tokens->restorationLeft = System::TimeSpan::FromSeconds(2 * 3600 + 5);
    tokens->Change(30, TokensUpdateReason::Restoration);
    // No frame has run since the change, so the number was set inside the event itself.
    EXPECT_EQ(f.tokens->GetText(), "30");
    loop.RunFrame();
    EXPECT_EQ(f.tokens->GetText(), "30");
    EXPECT_EQ(f.redBg->Color().a, 0);
    EXPECT_EQ(f.greenBg->Color().a, 0);
    // One frame takes the fresh 2:00:05 slightly below that, and the label shows whole seconds
    // only, hence 04.
    EXPECT_EQ(f.timeLeft->GetText(), "02:00:04");
}

TEST_F(TokensDisplay, ARewardIsCountedOnlyAfterThePresentation) {
    Make();
    rewards->presenting = true;
    tokens->Change(40, TokensUpdateReason::Bonus);
    // Far longer than the whole animation, so an unchanged 20 means that it has not started.
    loop.RunFor(3);
    EXPECT_EQ(f.tokens->GetText(), "20");
    rewards->presenting = false;
    // Half of the 0.1 s delay that follows the presentation, so nothing may flash yet.
    loop.RunFor(0.05);
    EXPECT_EQ(f.greenBg->Color().a, 0) << "0.1 s after the presentation";
    // Now 1.35 s after the presentation; the count itself needs 0.1 + 1 = 1.1 s.
    loop.RunFor(1.3);
    EXPECT_EQ(f.tokens->GetText(), "40");
}

TEST_F(TokensDisplay, TheCountdownShowsNoDayAndNoSign) {
    // One whole day and no hours: the label shows the hours part, not the total of 24.
    tokens->restorationLeft = System::TimeSpan::FromSeconds(24 * 3600);
    Make();
    EXPECT_EQ(f.timeLeft->GetText(), "00:00:00");
    tokens->restorationLeft = System::TimeSpan::FromSeconds(0.5);
    // The balance stays at 20; the restoration event is raised only to make the indicator fetch
    // the new time.
    tokens->Change(20, TokensUpdateReason::Restoration);
    loop.RunFor(2);
    // 0.5 s less 2 s is -1.5 s, whose seconds part is -1, shown without its sign as 01.
    EXPECT_EQ(f.timeLeft->GetText(), "00:00:01");
}

}  // namespace
}  // namespace TokensTest
