/*
 * Builds the object trees of the tokens offer panel and the tokens offer screen in code, and
 * supplies the colours of the card marks. Each builder lays out the views first, then adds the
 * component that drives them and hands it references to those views. The glow, the blink, the mark
 * and the unavailable note start inactive. Creation order matters, because later siblings are
 * drawn over earlier ones.
 */
#include "assistant_screen/offers/offers_templates.h"

#include <string>
#include <vector>

#include "assistant_screen/offers/assistant_shop_item.h"
#include "assistant_screen/offers/tokens_offer_card.h"
#include "assistant_screen/offers/tokens_offer_screen.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"

namespace UI::Navigation::Screens::TokensOffer::Templates {

namespace {

namespace Layout = UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Layout::Area;
using ShopItem = UI::Navigation::Scenes::Main::Screens::AssistantScreen::AdsAssistantShopItem;

const Engine::Color kGlow{1.000f, 0.886f, 0.478f, 0.55f};
const Engine::Color kCardGround{1.000f, 0.984f, 0.957f, 1};

// The anchors span the parent's bottom edge and the pivot sits on the strip's own, so bottom is
// the gap below it: BottomStrip(720, 40) is as wide as the parent and reaches from 40 to 760 above
// its lower edge.
Area BottomStrip(float height, float bottom = 0) {
    return {{0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {0, height}};
}

// The kind note under a card's button for when no video can be had; hidden until then.
Engine::Ref<Engine::GameObject> UnavailableNote(Engine::Transform& parent, const Area& area) {
    auto note = Kit::Message("VideoUnavailable", parent, area,
                             "No videos right now.\nPlease try again a little later!", 38, Kit::Palette::Ink);
    note->GameObject().SetActive(false);
    return Engine::Ref<Engine::GameObject>(&note->GameObject());
}

// The token: a big star with the amount's sparkle.
void TokenIcon(Engine::Transform& parent, const Area& area) {
    Kit::Icon("Token", parent, area, "StarOn", Engine::Color::White());
}

Engine::Ref<TokensOfferCardMark> Mark(Engine::Transform& card) {
    auto container = Layout::Rect("Mark", card, Layout::TopLeft({-10, -30}, {300, 96}));
    auto ribbon = Layout::Image("Ribbon", *container, Layout::Stretched());
    ribbon->SetSprite(Kit::Sprite("ButtonDisabled"));
    ribbon->SetType(Engine::UI::Image::Type::Sliced);
    ribbon->SetRaycastTarget(false);
    // The outline is a second copy of the text, created first and moved 3 to the right, while the
    // front text is moved 3 up, so the copy shows past its lower right side. Both fields are
    // smaller than the ribbon: 300 by 96 less 24 and 16 gives 276 by 80.
    auto outline = Kit::Message("Outline", *container, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {3, 0}, {-24, -16}},
                                "", 44, Kit::Palette::Ink);
    auto text = Kit::Message("Text", *container, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 3}, {-24, -16}}, "",
                             44, Kit::Palette::OnPrimary);
    outline->SetFont(Kit::DisplayFont());
    text->SetFont(Kit::DisplayFont());
    auto mark = container->GameObject().AddComponent<TokensOfferCardMark>();
    mark->SetFields(Engine::Ref<Engine::GameObject>(&container->GameObject()), ribbon, text, outline);
    // Setup decides whether the mark is seen, so a card that has not been set up shows no empty
    // ribbon.
    container->GameObject().SetActive(false);
    return mark;
}

}  // namespace

TokenOfferCardMarkConfigSet CardMarkConfigs() {
    const auto ribbon = Kit::Sprite("ButtonDisabled");
    auto config = [&](TokenOfferCardMarkType type, Engine::Color colour) {
        return TokenOfferCardMarkConfig{type, ribbon, Kit::Sprite("StarOn"), colour};
    };
    // There is no entry for None, since a mark of that type is hidden. A type missing here gets a
    // default configuration from GetMarkConfig.
    return {{config(TokenOfferCardMarkType::Pink, {0.910f, 0.369f, 0.612f, 1}),
             config(TokenOfferCardMarkType::Purple, {0.522f, 0.353f, 0.800f, 1}),
             config(TokenOfferCardMarkType::Gold, {0.902f, 0.620f, 0.110f, 1}),
             config(TokenOfferCardMarkType::Blue, {0.259f, 0.533f, 0.902f, 1})}};
}

Engine::Ref<Engine::GameObject> TokensOfferPanel(Engine::Transform& parent) {
    auto panel = Layout::Rect("TokensOfferPanel", parent, BottomStrip(720, 40));
    // Made before the card so that it lies behind it. The glow is 20 narrower than the panel and
    // the card 60, so the glow reaches 20 past the card on the left and right; heights of 720 and
    // 680 give 20 above and below as well.
    auto glow = Layout::Image("Glow", *panel, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
    Kit::MakePanel(*glow);
    glow->SetColor(kGlow);
    glow->SetRaycastTarget(false);
    glow->GameObject().SetActive(false);

    auto card = Layout::Image("AdsShopItem", *panel, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -40}});
    Kit::MakePanel(*card);
    card->SetColor(kCardGround);
    auto& cardRect = card->Transform();
    TokenIcon(cardRect, Layout::MiddleLeft({220, 220}, {50, 110}));
    // The width is the card's less 300 and the centre is moved 110 right, which leaves 150 + 110 =
    // 260 on the left, where the token sits, and 40 on the right.
    auto caption = Kit::Title("Caption", cardRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {110, -60}, {-300, 90}},
                              "Free tokens!");
    caption->SetFontSize(60);
    auto description =
        Kit::Message("Description", cardRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {110, -190}, {-300, 150}},
                     "Watch a short video\nand get {0} tokens", 44, Kit::Palette::SoftInk);
    // The mark's text in a ribbon over the card's corner.
    auto tag = Layout::Image("AdsTag", cardRect, Layout::TopRight({30, -26}, {230, 84}));
    tag->SetSprite(Kit::Sprite("ButtonDisabled"));
    tag->SetType(Engine::UI::Image::Type::Sliced);
    tag->SetColor({0.910f, 0.369f, 0.612f, 1});
    tag->SetRaycastTarget(false);
    auto adsText =
        Kit::Message("AdsText", tag->Transform(), Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 3}, {-20, -10}},
                     "FREE", 40, Kit::Palette::OnPrimary);
    adsText->SetFont(Kit::DisplayFont());

    auto button = Layout::Button("WatchButton", cardRect,
                                 Area{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {620, Kit::PillHeight}});
    Kit::MakePill(*button, Kit::ButtonStyle::Primary, "Watch a video");
    // The note covers 30 to 140 above the card's lower edge and the button starts at 150, so the
    // two stay apart when the note appears.
    auto note = UnavailableNote(cardRect, Area{{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-60, 110}});

    auto item = card->GameObject().AddComponent<ShopItem>();
    // The format repeats the label's template text because filling the placeholder overwrites the
    // label; the form with {0} has to be kept for the next Initialize.
    item->SetFields(button, description, caption, "Watch a short video\nand get {0} tokens");
    item->SetAdsFields(Engine::Ref<Engine::GameObject>(&glow->GameObject()), adsText, note);
    // The panel starts hidden; AssistantTokensOfferComponent::Show turns it on once the card is
    // filled.
    panel->GameObject().SetActive(false);
    return Engine::Ref<Engine::GameObject>(&panel->GameObject());
}

Zorbin::Navigation::ScreenTemplate TokensOfferScreen() {
    using Screen = TokensOffer::TokensOfferScreen;
    return Zorbin::Navigation::MakeScreenTemplate<Screen>("Screens/TokensOfferScreen", [](Screen& screen) {
        auto& root = Layout::MakeInteractive(screen);
        auto shade = Layout::Image("Shade", root, Layout::Stretched());
        Kit::MakeShade(*shade);

        auto window = Layout::Image("Window", root, Layout::Centered({960, 1300}, {0, -20}));
        Kit::MakePanel(*window);
        auto& windowRect = window->Transform();
        Kit::Title("Title", windowRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-200, 110}},
                   "Free tokens");
        Kit::Message("Subtitle", windowRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {-160, 80}},
                     "More chats with your pet!", 42, Kit::Palette::SoftInk);

        // The cards' list, scrolled to its top when the screen is set up.
        auto viewport =
            Layout::Rect("Viewport", windowRect, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -110}, {-80, -340}});
        // Clips the list to the viewport, whose height of 1300 - 340 = 960, moved 110 down, leaves
        // 280 above for the title and subtitle and 60 below.
        viewport->GameObject().AddComponent<Engine::UI::RectMask2D>();
        // The height is fixed for a single card: 40 above it, 860 for the card and 40 below.
        // Another card needs more height here.
        auto content = Layout::Rect("Content", *viewport, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 940}});
        auto scroll = windowRect.GameObject().AddComponent<Engine::UI::ScrollRect>();
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);

        auto card =
            Layout::Image("FreeTokensCard", *content, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 860}});
        Kit::MakePanel(*card);
        card->SetColor(kCardGround);
        auto& cardRect = card->Transform();
        auto blink = Layout::Image("Blink", cardRect, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {30, 30}});
        Kit::MakePanel(*blink);
        blink->SetColor(kGlow);
        blink->SetRaycastTarget(false);
        // A child is drawn over its parent's image, so the blink goes first to stay under the
        // token, the texts and the button.
        blink->Transform().SetAsFirstSibling();
        blink->GameObject().SetActive(false);
        TokenIcon(cardRect, Area{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {300, 300}});
        // Order matters: AdsTokensOfferCard writes the record's first line into Line1 and its
        // second into Line2.
        std::vector<FeatureDescriptionView> lines{
            {Kit::Title("Line1", cardRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -380}, {-80, 90}},
                        "Watch a short video")},
            {Kit::Message("Line2", cardRect, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -480}, {-80, 120}},
                          "and get free tokens", 46, Kit::Palette::SoftInk)}};
        auto button = Layout::Button("WatchButton", cardRect,
                                     Area{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 130}, {640, Kit::PillHeight}});
        Kit::MakePill(*button, Kit::ButtonStyle::Primary, "Watch a video");
        auto note = UnavailableNote(cardRect, Area{{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-60, 100}});
        auto freeCard = card->GameObject().AddComponent<AdsTokensOfferCard>();
        // The mark is built after the card's other children, so its ribbon lies on top of them.
        freeCard->SetCardFields(std::move(lines), Mark(cardRect));
        freeCard->SetAdsFields(button, Engine::Ref<Engine::GameObject>(&blink->GameObject()), note);

        auto close =
            Layout::Button("CloseButton", windowRect,
                           Layout::TopRight({-30, -30}, {Kit::RoundButtonSize, Kit::RoundButtonSize}));
        Kit::MakeRoundButton(*close, "IconClose");

        screen.SetFields(CardMarkConfigs(), close, scroll, freeCard,
                         {card->GetComponent<Engine::RectTransform>()});
    });
}

}  // namespace UI::Navigation::Screens::TokensOffer::Templates
