// The free-token offers as a child sees them, drawn headless on a small portrait screen and
// compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include "engine/log.h"
#include "offers_test_world.h"
#include "screen_image_support.h"
#include "shell/ui_kit.h"

namespace OffersTest {
namespace {

using RenderTest::MatchesReference;

class OffersLooks : public OffersWorld {
  protected:
    void SetUp() override {
        ComposeOffers();
        // The pet stands behind the offers.
        auto pet = UI::Shell::Kit::Icon("Pet", canvas->Transform(),
                                        UI::Shell::Layout::Centered({700, 620}, {0, 330}), "Mascot",
                                        Engine::Color::White());
        pet->Transform().SetAsFirstSibling();
    }

    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                               ::testing::HasSubstr("font"))));
    }

    Engine::PixelBuffer Draw() {
        Engine::Screen::SetSize(ScreenImages::kWidth, ScreenImages::kHeight);
        return camera.Draw();
    }

    Engine::LogCapture log;
    ScreenImages::Camera camera{*canvas};
};

TEST_F(OffersLooks, MiniShopPanel) {
    SetRecord("adsShopItemData",
              R"({"type":0,"featureDescriptions":["Watch a short video\nand get {0} tokens!"],)"
              R"("newPrice":"Free tokens!","markText":"FREE"})");
    auto shop = ComposeMiniShop();
    shop->Show();
    loop.RunFrame();
    EXPECT_TRUE(MatchesReference(Draw(), "offers_mini_shop"));
}

TEST_F(OffersLooks, MiniShopPanelWithoutAVideo) {
    auto shop = ComposeMiniShop();
    shop->Show();
    Tap(shop->AdsShopItem()->Button());
    EXPECT_TRUE(MatchesReference(Draw(), "offers_mini_shop_no_video"));
}

TEST_F(OffersLooks, OfferScreen) {
    SetRecord(
        "tokensOfferFreeCardData",
        R"({"type":0,"markType":3,"markText":"BEST","featureDescriptions":["Get {0} tokens","for one short video"]})");
    presenter->Present("tokens_indicator");
    // The close button is in; the pulse and the shake are at rest.
    loop.RunFor(6.0);
    EXPECT_TRUE(MatchesReference(Draw(), "offers_tokens_offer_screen"));
}

}  // namespace
}  // namespace OffersTest
