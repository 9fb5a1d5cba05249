// The tokens offer screen pushed by its presenter on the offers navigator and driven by taps on
// the virtual clock.
#include <gtest/gtest.h>

#include "offers_test_world.h"

namespace OffersTest {
namespace {

using UI::Navigation::Screens::TokensOffer::TokenOfferCardMarkType;

// Remote record that feeds the free card. The mark and line cases write it before Present(),
// because they read the card's mark and texts as soon as the screen has been pushed.
constexpr char kKey[] = "tokensOfferFreeCardData";

// Composes the offers world before each test body and presents nothing, so a test can still set
// records, the fake ads or the token reward before the card is built. The parameterised fixtures
// below inherit this order.
class OfferScreen : public OffersWorld {
  protected:
    void SetUp() override { ComposeOffers(); }

    // Runs one frame after the push, so callers check and tap a screen that has already been
    // ticked once. The default placement is the one the show and close events are expected to
    // carry.
    Engine::Ref<TokensOfferScreen> Present(const std::string& placement = "tokens_indicator") {
        auto screen = presenter->Present(placement);
        loop.RunFrame();
        return screen;
    }
    static bool CloseShows(const Engine::Ref<TokensOfferScreen>& screen) {
        return screen->CloseButton()->GameObject().ActiveSelf();
    }
};

TEST_F(OfferScreen, TheCloseButtonComesAfterTheDelayAndClosingWithoutAVideoAnswersFalse) {
    auto screen = Present();
    EXPECT_EQ(TopOffer(), screen);
    EXPECT_EQ(OfferEvents(),
              (std::vector<Event>{{"offer_tokens", "show", {{"placement", "tokens_indicator"}}}}));
    // The two runs bracket the default delay: the button is still hidden at about 1.9 s and shows
    // by about 2.1 s. A changed default delay has to move both numbers.
    loop.RunFor(1.9);
    EXPECT_FALSE(CloseShows(screen));
    loop.RunFor(0.2);
    ASSERT_TRUE(CloseShows(screen));

    // The awaiter is taken before the tap, because the tap pops the screen and the result is read
    // after it has left the navigator.
    auto closed = screen->GetAwaiter();
    Tap(screen->CloseButton());
    EXPECT_EQ(offers->Current().Lock(), nullptr);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(closed.GetResult());
    EXPECT_EQ(OfferEvents().back(), (Event{"offer_tokens", "close", {{"placement", "tokens_indicator"}}}));
}

TEST_F(OfferScreen, TheRemoteDelayDecides) {
    // The setting is text and has to be in place before Present(). With 5 stored, the button is
    // hidden at about 4.8 s and shown at about 5.1 s, so a screen that ignored the record would
    // fail the first check.
    SetRecord("tokensOfferCloseButtonDelay", "5");
    auto screen = Present();
    loop.RunFor(4.8);
    EXPECT_FALSE(CloseShows(screen));
    loop.RunFor(0.3);
    EXPECT_TRUE(CloseShows(screen));
}

TEST_F(OfferScreen, WithoutAVideoTheCardSaysSoKindlyAndCanBePressedAgain) {
    auto screen = Present();
    auto card = screen->AdsTokensOfferCard();
    // The fake has not been given a video here, yet the request is still recorded with its
    // placement and product. That is how the test tells a refused video from a press that did
    // nothing.
    Tap(card->AdsButton());
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].first, "Tokens");
    EXPECT_EQ(ads->rewarded[0].second,
              (Parameters{{"placement", "tokens_offer"}, {"product", "tokens_for_rw"}}));
    EXPECT_TRUE(card->IsVideoUnavailable());
    EXPECT_FALSE(LoaderShows()) << "the screen shows no loader";
    // The second press has to reach the ads service again, so the unavailable state must not
    // disable the button. The token reward is never asked for, and the offer stays on top.
    Tap(card->AdsButton());
    EXPECT_EQ(ads->rewarded.size(), 2u);
    EXPECT_EQ(tokens->rewardsAsked, 0);
    EXPECT_EQ(TopOffer(), screen);
}

TEST_F(OfferScreen, AWatchedVideoAddsTheTokensAndClosingAnswersTrue) {
    ads->hasVideo = true;
    auto screen = Present();
    auto closed = screen->GetAwaiter();
    Tap(screen->AdsTokensOfferCard()->AdsButton());
    // Gives the video's completion and the reward that follows it two frames to get through before
    // the balance is read.
    loop.RunFrames(2);
    EXPECT_EQ(tokens->balance, 888);
    EXPECT_FALSE(screen->AdsTokensOfferCard()->IsVideoUnavailable());
    // Earning the reward does not close the offer. The waiter completes only with the close
    // button, which needs its delay to pass first, and it then answers true because a video was
    // watched.
    EXPECT_FALSE(closed.IsCompleted());
    loop.RunFor(2.1);
    Tap(screen->CloseButton());
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_TRUE(closed.GetResult());
    EXPECT_FALSE(offers->Current());
}

TEST_F(OfferScreen, WithoutAPlacementTheEventsSayUnknown) {
    // Pushes straight onto the navigator, past the presenter, so no placement is ever handed to
    // the screen and both events must fall back to "unknown".
    auto screen = offers->Push<TokensOfferScreen>();
    loop.RunFor(2.5);
    Tap(screen->CloseButton());
    EXPECT_EQ(OfferEvents(), (std::vector<Event>{{"offer_tokens", "show", {{"placement", "unknown"}}},
                                                 {"offer_tokens", "close", {{"placement", "unknown"}}}}));
}

TEST_F(OfferScreen, TapsThatReachTheCloseButtonTwiceCloseOnce) {
    // A second screen underneath makes a double close visible: if both clicks popped, this one
    // would go as well and TopOffer() would no longer be it.
    auto below = Present("below");
    auto screen = Present();
    loop.RunFor(2.5);
    // Invokes the click handlers directly, so both calls arrive with no frame between them.
    screen->CloseButton()->OnClick().Invoke();
    screen->CloseButton()->OnClick().Invoke();
    loop.RunFrame();
    EXPECT_EQ(TopOffer(), below);
    // Three events are two shows, one per screen, and a single close.
    EXPECT_EQ(OfferEvents().size(), 3u);
}

TEST_F(OfferScreen, AScreenTakenAwayEndsItsTimersAndItsWaiters) {
    auto screen = Present();
    auto closed = screen->GetAwaiter();
    // Keeps a reference to the button as well, to see that it goes empty along with its screen.
    auto close = screen->CloseButton();
    offers->Pop();
    // Runs well past the close button's delay, so a timer that outlived the screen would fire
    // within this time. The waiter has to be completed with false and not left pending.
    loop.RunFor(8);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(close);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(closed.GetResult());
}

TEST_F(OfferScreen, TheFreeCardPulsesAndShakes) {
    auto screen = Present();
    auto& card = screen->AdsTokensOfferCard()->Transform();
    // The scale starts from its resting value of 1 and the turn from 0, so only real movement
    // raises them.
    float largest = 1, turned = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        loop.RunFrame();
        largest = std::max(largest, card.LocalScale().x);
        // Angles above 180 are turned back into negative ones before the size is taken: 358
        // becomes -2 and counts as a turn of 2, where the raw value would look like nearly a full
        // circle.
        turned = std::max(turned, std::abs(card.LocalEulerAngles().z > 180 ? card.LocalEulerAngles().z - 360
                                                                           : card.LocalEulerAngles().z));
    }
    // Peak scale is 5% above rest and the turn stays within 2 degrees. The last check needs the
    // scale back at 1 on the final frame, so the frame count has to end in a rest between pulses.
    EXPECT_NEAR(largest, 1.05f, 0.01f);
    EXPECT_GT(turned, 0.5f);
    EXPECT_LE(turned, 2.01f);
    EXPECT_NEAR(card.LocalScale().x, 1, 1e-4);
}

// One stored record and the mark expected from it. When shown is false the test stops after the
// visibility check, so that row's text and colour are not compared.
struct MarkCase {
    const char* name;
    const char* record;
    bool shown;
    const char* text;
    Engine::Color colour;
};

class OfferScreenMark : public OfferScreen, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(OfferScreenMark, FollowsTheRecordAndTheMarkConfigs) {
    const auto& c = GetParam();
    SetRecord(kKey, c.record);
    auto mark = Present()->AdsTokensOfferCard()->Mark();
    EXPECT_EQ(mark->MarkContainer()->ActiveSelf(), c.shown);
    if (!c.shown) return;
    EXPECT_EQ(mark->MarkText()->GetText(), c.text);
    EXPECT_EQ(mark->Outline()->Color(), c.colour);
}

// Type 9 has no mark config, so the mark still shows its text but with a fully transparent
// outline. In "{0}x{1} {0:N}" only the exact "{0}" is emptied, which leaves "x{1} {0:N}".
INSTANTIATE_TEST_SUITE_P(
    Records, OfferScreenMark,
    ::testing::Values(
        MarkCase{"None", R"({"markType":0,"markText":"BEST"})", false, "", {}},
        MarkCase{"Gold", R"({"markType":3,"markText":"BEST"})", true, "BEST",
                 UI::Navigation::Screens::TokensOffer::Templates::CardMarkConfigs()
                     .GetMarkConfig(TokenOfferCardMarkType::Gold)
                     .outlineColor},
        MarkCase{"Unconfigured", R"({"markType":9,"markText":"BEST"})", true, "BEST", {0, 0, 0, 0}},
        // A mark carries no value: its placeholder empties, other braces stay as written.
        MarkCase{"BracesAsWritten", R"({"markType":1,"markText":"{0}x{1} {0:N}"})", true, "x{1} {0:N}",
                 UI::Navigation::Screens::TokensOffer::Templates::CardMarkConfigs()
                     .GetMarkConfig(TokenOfferCardMarkType::Pink)
                     .outlineColor}),
    [](const auto& info) { return std::string(info.param.name); });

// A null record means that nothing is stored, so the card keeps its local texts. The shown list
// holds one text for each description view, in view order.
struct LinesCase {
    const char* name;
    const char* record;
    std::vector<std::string> shown;
};

class OfferScreenLines : public OfferScreen, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(OfferScreenLines, FillTheViewsThereAre) {
    const auto& c = GetParam();
    if (c.record) SetRecord(kKey, c.record);
    // Appears in the lines as "1.5K" wherever "{0}" stands, so "Get {0}" becomes "Get 1.5K".
    tokens->videoReward = 1500;
    std::vector<std::string> shown;
    for (const auto& view : Present()->AdsTokensOfferCard()->DescriptionTexts())
        shown.push_back(view.text->GetText());
    EXPECT_EQ(shown, c.shown);
}

// The card has two description views. A third line is dropped, and a view with no line of its own
// keeps its local text: one line gives "Get 1.5K" followed by "and get free tokens". An empty list
// therefore reads the same as no record.
INSTANTIATE_TEST_SUITE_P(
    Records, OfferScreenLines,
    ::testing::Values(LinesCase{"MoreLinesThanViews",
                                R"({"featureDescriptions":["Get {0}","tokens {0}","not shown"]})",
                                {"Get 1.5K", "tokens 1.5K"}},
                      LinesCase{"FewerLines",
                                R"({"featureDescriptions":["Get {0}"]})",
                                {"Get 1.5K", "and get free tokens"}},
                      LinesCase{"LocalDefault", nullptr, {"Watch a short video", "and get free tokens"}},
                      LinesCase{"EmptyList",
                                R"({"featureDescriptions":[]})",
                                {"Watch a short video", "and get free tokens"}},
                      LinesCase{"BracesAsWritten",
                                R"({"featureDescriptions":["{1}{0}{2}","{0:N0}"]})",
                                {"{1}1.5K{2}", "{0:N0}"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OffersTest
