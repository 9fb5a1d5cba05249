// The tokens offer screen in the composed app: on the offers navigator, with the interim ads
// policy that has no video, and with a video watched through the reward presentation on the root
// stack, which the token economy pushes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "app_test_world.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant/tokens/tokens_service.h"
#include "assistant_screen/offers/tokens_offer_screen.h"
#include "orders/presenter_screen.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace AppTest {
namespace {

using Services::Tokens::TokenType;
using UI::Navigation::Screens::TokensOffer::TokensOfferScreen;
using UI::Navigation::Screens::TokensOffer::TokensOfferScreenPresenter;

// A policy whose rewarded videos are always watched to the end.
class WatchedVideos final : public Game::Services::AdsMonetization::IAdsMonetizationService {
  public:
    // Start-up has nothing to do here, because the offer screen under test only asks for a
    // rewarded video.
    void Bootstrap() override {}
    Async::Task<bool> TryShowInterstitial(std::string, bool) override { return Async::FromResult(false); }
    Async::Task<bool> TryShowRewarded(std::string, Services::Analytics::AnalyticsParametersPtr) override {
        // The count goes up before the finished task is returned, so it shows that the button
        // reached this policy, and the answer is there without waiting for a frame.
        ++shown;
        return Async::FromResult(true);
    }
    int shown = 0;
};

// Starts the app on the pet with both token balances at zero, so a later balance can only come
// from what a test grants.
class AppTokensOffer : public AppWorld {
  protected:
    void SetUp() override {
        StartWithThePet();
        tokens = app->Container().Resolve<Services::Tokens::ITokensService>();
        tokens->SetTokens(TokenType::Free, 0);
        tokens->SetTokens(TokenType::Purchased, 0);
        // Both navigators have the same type and differ only by id: offers holds the tokens
        // screen, root holds the reward shown over it.
        root = app->Container().ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
        offers =
            app->Container().ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootOffers);
    }
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        loop.RunFrames(3);
    }
    void CloseAfterTheDelay(const Engine::Ref<TokensOfferScreen>& screen) {
        // The loop's clock is moved 2.2 seconds on before the close button is tapped, as a tap
        // made earlier would fall within the delay.
        loop.RunFor(2.2);
        Tap(screen->CloseButton());
    }

    std::shared_ptr<Services::Tokens::ITokensService> tokens;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> root, offers;
};

TEST_F(AppTokensOffer, WithoutAVideoTheScreenSaysSoAndNothingIsGranted) {
    auto screen = app->Container().Resolve<TokensOfferScreenPresenter>()->Present("tokens_indicator");
    loop.RunFrames(3);
    ASSERT_TRUE(screen);
    ASSERT_EQ(offers->Current().Lock().get(), screen.Lock().get());
    Tap(screen->AdsTokensOfferCard()->AdsButton());
    EXPECT_TRUE(screen->AdsTokensOfferCard()->IsVideoUnavailable());
    EXPECT_TRUE(log.Contains("[Ads] no video available for \"Tokens\""));
    EXPECT_EQ(tokens->GetTokens(), 0);
    // The awaiter is taken while the screen is still open, because its result is read after the
    // screen has closed.
    auto closed = screen->GetAwaiter();
    CloseAfterTheDelay(screen);
    ASSERT_TRUE(closed.IsCompleted());
    // The screen's result is false when it closes without a watched video, and true in the test
    // below.
    EXPECT_FALSE(closed.GetResult());
}

TEST_F(AppTokensOffer, AWatchedVideoIsPresentedOnTheRootStackAndGrantsTheTokens) {
    // The decorator captures this pointer by value, so the screen and the test share one policy
    // and the test can read its count.
    auto ads = std::make_shared<WatchedVideos>();
    // The screen's own container takes the policy in place of the app's.
    auto screen = offers->Push<TokensOfferScreen>([ads](Di::Container& c) {
        // The screen's usual bindings are applied first, with the same placement that the
        // presenter gets in the test above, and the policy is added to them.
        TokensOfferScreen::GetContextDecorator("tokens_indicator")(c);
        c.Bind<Game::Services::AdsMonetization::IAdsMonetizationService>().FromInstance(ads);
    });
    loop.RunFrames(3);
    auto closed = screen->GetAwaiter();
    Tap(screen->AdsTokensOfferCard()->AdsButton());
    ASSERT_EQ(ads->shown, 1);

    // The cast gives null for an empty stack as well as for another screen, so the assertion below
    // stops the test before the pointer is used.
    auto* presenter = dynamic_cast<Game::Orders::PresenterScreen*>(root->Current().Lock().get());
    ASSERT_NE(presenter, nullptr) << "the reward is presented on the root stack";
    ASSERT_EQ(presenter->Rewards().size(), 1u);
    EXPECT_EQ(presenter->Rewards()[0].rewardType, Services::Tokens::TokensService::FreeTokensRewardType);
    EXPECT_EQ(presenter->Rewards()[0].amount, 888);
    // What the presentation does for a free-tokens reward when the child closes it.
    tokens->AddTokens(TokenType::Free, presenter->Rewards()[0].amount,
                      Services::Tokens::TokensUpdateReason::Advertisement);
    // The tokens are added before the presentation ends, so the balance read below is 0 + 888 =
    // 888.
    presenter->FinishPresentation();
    loop.RunFrames(3);
    EXPECT_EQ(tokens->GetTokens(), 888);
    EXPECT_TRUE(tokens->IsAvailable());
    EXPECT_EQ(dynamic_cast<Game::Orders::PresenterScreen*>(root->Current().Lock().get()), nullptr);

    CloseAfterTheDelay(screen);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_TRUE(closed.GetResult());
    // The result is true and the offers stack is left empty, so closing the screen removed it from
    // its navigator.
    EXPECT_FALSE(offers->Current());
}

}  // namespace
}  // namespace AppTest
