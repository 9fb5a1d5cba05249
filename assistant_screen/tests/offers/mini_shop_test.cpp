// The chat's mini shop driven as the chat screen and a child drive it: shown when tokens are out,
// the card tapped through the event system, hidden once tokens are back.
#include <gtest/gtest.h>

#include "offers_test_world.h"

namespace OffersTest {
namespace {

// The record has to be stored under this key before ComposeMiniShop, because the card's record is
// not read again when the shop is shown.
constexpr char kKey[] = "adsShopItemData";

// Set-up composes the project but not the shop. Each test composes that itself, after it has
// scripted the record, the reward and the ads it needs.
class MiniShop : public OffersWorld {
  protected:
    void SetUp() override { ComposeOffers(); }

    // What the chat screen does while the mini shop is up: it waits for tokens, then hides it.
    void WaitForTokensAndHide(AssistantTokensOfferComponent& shop) {
        // The limit keeps a reward that does not come from hanging the test. The shop is hidden in
        // that case too, so a test has to check the balance as well.
        loop.RunUntil([&] { return tokens->IsAvailable(); }, 600);
        shop.Hide();
    }
};

TEST_F(MiniShop, EveryShowingSendsOneShowEventWithOnlyThePlacementAndReadsTheRecordOnce) {
    SetRecord(kKey, R"({"featureDescriptions":["+{0}"]})");
    auto shop = ComposeMiniShop();
    // Taken after creation, so the comparison below concerns the showings alone.
    const int readsAfterCreation = remote->reads;
    EXPECT_FALSE(shop->IsShown());

    shop->Show();
    shop->Hide();
    shop->Show();
    EXPECT_TRUE(shop->IsShown());
    const Event show{"offer_tokens", "show", {{"placement", "assistant_mini_shop"}}};
    // Whole events are compared, so an additional parameter would fail here just as a missing
    // event would.
    EXPECT_EQ(OfferEvents(), (std::vector<Event>{show, show}));
    EXPECT_EQ(remote->reads, readsAfterCreation);
    EXPECT_EQ(shop->AdsShopItem()->DescriptionText()->GetText(), "+888");
}

// ScriptedAds has no video by default and answers false at once. The card must then show its note
// without asking for a reward or leaving the loader up.
TEST_F(MiniShop, WithoutAVideoTheCardSaysSoKindlyAndStaysUp) {
    auto shop = ComposeMiniShop();
    shop->Show();
    auto card = shop->AdsShopItem();
    EXPECT_FALSE(card->IsVideoUnavailable());

    Tap(card->Button());
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].first, "Tokens");
    EXPECT_EQ(ads->rewarded[0].second,
              (Parameters{{"placement", "assistant_mini_shop"}, {"product", "tokens_for_rw"}}));
    EXPECT_TRUE(card->IsVideoUnavailable());
    EXPECT_TRUE(card->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(LoaderShows());
    EXPECT_EQ(tokens->rewardsAsked, 0);
    EXPECT_TRUE(shop->IsShown());

    // It can be tried again; the note goes while the next try runs and when the shop shows again.
    ads->hasVideo = ads->holdVideo = true;
    // The held video keeps the request pending, so the missing note is observed during the try and
    // not after it.
    Tap(card->Button());
    EXPECT_FALSE(card->IsVideoUnavailable());
    // A video that was not watched to the end gives the same result as no video, so the note
    // returns.
    ads->FinishVideo(false);
    loop.RunFrames(2);
    EXPECT_TRUE(card->IsVideoUnavailable());
    // Shown again without a Hide in between; showing alone clears the note.
    shop->Show();
    EXPECT_FALSE(card->IsVideoUnavailable());
}

TEST_F(MiniShop, AWatchedVideoGrantsTheTokensUnderTheLoaderAndTheShopCloses) {
    ads->hasVideo = ads->holdVideo = true;
    auto shop = ComposeMiniShop();
    shop->Show();
    Tap(shop->AdsShopItem()->Button());
    EXPECT_TRUE(LoaderShows()) << "the loader covers the video";
    // The reward must not be asked for while the video is still running.
    EXPECT_EQ(tokens->rewardsAsked, 0);

    ads->FinishVideo();
    WaitForTokensAndHide(*shop);
    EXPECT_EQ(tokens->balance, 888);
    // The world stores this at the moment the reward is requested. An empty value, meaning no
    // request at all, would fail too.
    EXPECT_EQ(loaderAtReward, true) << "and the reward's presentation";
    loop.RunFrames(2);
    EXPECT_FALSE(LoaderShows());
    EXPECT_FALSE(shop->IsShown());
    EXPECT_FALSE(shop->AdsShopItem()->IsVideoUnavailable());
}

// Type 1 is a purchased-token card. A video is available here, so the empty list of requests comes
// from the type and not from a lack of ads.
TEST_F(MiniShop, ACardOfAnotherTypeDoesNothing) {
    SetRecord(kKey, R"({"type":1,"offerId":"pack"})");
    ads->hasVideo = true;
    auto shop = ComposeMiniShop();
    shop->Show();
    Tap(shop->AdsShopItem()->Button());
    EXPECT_TRUE(ads->rewarded.empty());
    EXPECT_FALSE(LoaderShows());
    EXPECT_FALSE(shop->AdsShopItem()->IsVideoUnavailable());
}

TEST_F(MiniShop, AGoneContainerLeavesTheCardAlone) {
    auto shop = ComposeMiniShop();
    shop->Show();
    auto card = shop->AdsShopItem();
    // Both the component's reference and its context go, while the card stays in the scene and can
    // still be tapped. The tap must find its container gone and request nothing.
    shop.reset();
    chat.reset();
    Tap(card->Button());
    EXPECT_TRUE(ads->rewarded.empty());
}

// One record and the texts it must produce. A null record leaves the key unset, amount becomes the
// video reward, and name ends up in the test's name, so it has to be unique and alphanumeric.
struct CardCase {
    const char* name;
    const char* record;
    int amount;
    const char* description;
    const char* caption;
    const char* mark;
};

// The fixture already is a test, so the parameter comes in through the interface class.
class MiniShopCard : public MiniShop, public ::testing::WithParamInterface<CardCase> {};

TEST_P(MiniShopCard, ShowsTheRecordsTexts) {
    const auto& c = GetParam();
    if (c.record) SetRecord(kKey, c.record);
    // Set before the shop is composed, so the card's texts are made with this amount.
    tokens->videoReward = c.amount;
    auto shop = ComposeMiniShop();
    shop->Show();
    auto card = shop->AdsShopItem();
    EXPECT_EQ(card->DescriptionText()->GetText(), c.description);
    EXPECT_EQ(card->CaptionText()->GetText(), c.caption);
    EXPECT_EQ(card->AdsText()->GetText(), c.mark);
}

// Amounts are shortened from the thousands on: 888 stays as it is, while 1500 becomes 1.5K. In the
// braces case the inner {0} of {{0}} is replaced and the outer pair stays, which gives {888}; {1}
// and {0:N0} pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Records, MiniShopCard,
    ::testing::Values(
        CardCase{
            "Full",
            R"({"featureDescriptions":["Watch and get {0}!","unused"],"newPrice":"Gratis","markText":"NEW"})",
            888, "Watch and get 888!", "Gratis", "NEW"},
        CardCase{"ShortAmount", R"({"featureDescriptions":["+{0}"]})", 1500, "+1.5K", "Free tokens!", "FREE"},
        // The local default: no value, or the empty record, has no description list at all.
        CardCase{"LocalDefault", nullptr, 888, "Watch a short video\nand get 888 tokens", "Free tokens!",
                 "FREE"},
        CardCase{"EmptyList", R"({"featureDescriptions":[]})", 888, "Watch a short video\nand get 888 tokens",
                 "Free tokens!", "FREE"},
        // Outside text is no format: only "{0}" is filled in.
        CardCase{"BracesAsWritten", R"({"featureDescriptions":["{1} {0:N0} {{0}} {0}"]})", 888,
                 "{1} {0:N0} {888} 888", "Free tokens!", "FREE"},
        CardCase{"NotJson", "{featureDescriptions", 888, "Watch a short video\nand get 888 tokens",
                 "Free tokens!", "FREE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OffersTest
