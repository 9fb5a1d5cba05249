// UI drawing compared with reference images (look at tests/references/ui_*.png).
#include <gtest/gtest.h>

#include "engine/rendering/font.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "render_ui_support.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using RenderTest::MatchesReference;
using RenderTest::Quadrants;
using RenderTest::RoundedPanel;

class RenderUiImageTest : public RenderTest::UiImageTest {};

TEST_F(RenderUiImageTest, SlicedPanelsKeepTheirCornersAtAnySize) {
    auto canvas = MakeCanvas("Canvas");
    const auto panel = RoundedPanel();
    auto wide = MakeImage("Wide", canvas, {4, 84, 120, 40}, panel, Color(0.55f, 0.8f, 1));
    wide->SetType(Image::Type::Sliced);
    auto tall = MakeImage("Tall", canvas, {4, 4, 40, 76}, panel, Color(1, 0.75f, 0.5f));
    tall->SetType(Image::Type::Sliced);
    // Smaller than its borders: they shrink together.
    auto small = MakeImage("Small", canvas, {52, 56, 16, 16}, panel, Color(0.7f, 0.9f, 0.6f));
    small->SetType(Image::Type::Sliced);
    auto frame = MakeImage("Frame", canvas, {76, 4, 48, 68}, panel, Color(0.9f, 0.6f, 0.9f));
    frame->SetType(Image::Type::Sliced);
    frame->SetFillCenter(false);
    // Simple: the whole sprite stretched, corners and all.
    MakeImage("Stretched", canvas, {48, 4, 24, 48}, panel, Color(1, 0.9f, 0.4f));
    EXPECT_TRUE(MatchesReference(Draw(), "ui_nine_slice"));
}

TEST_F(RenderUiImageTest, TiledAndAspectKeepingImages) {
    auto canvas = MakeCanvas("Canvas");
    const auto sprite = Quadrants();
    // 16-pixel tiles over 56 x 40: three and a half across, two and a half up.
    MakeImage("Tiled", canvas, {4, 84, 56, 40}, sprite)->SetType(Image::Type::Tiled);
    // Half the pixels per unit: tiles twice the size.
    auto large = MakeImage("LargeTiles", canvas, {68, 84, 56, 40}, sprite);
    large->SetType(Image::Type::Tiled);
    large->SetPixelsPerUnitMultiplier(0.5f);
    // A square sprite kept square in a wide and in a tall rect, and stretched.
    MakeImage("Wide", canvas, {4, 44, 120, 36}, sprite, Color(1, 1, 1, 0.9f))->SetPreserveAspect(true);
    MakeImage("Tall", canvas, {4, 4, 24, 36}, sprite)->SetPreserveAspect(true);
    MakeImage("Stretched", canvas, {36, 4, 88, 36}, sprite);
    EXPECT_TRUE(MatchesReference(Draw(), "ui_tiled_and_kept_ratio"));
}

TEST_F(RenderUiImageTest, FilledImagesShowTheirFillAmount) {
    auto canvas = MakeCanvas("Canvas");
    const auto sprite = Quadrants();
    struct Case {
        Rect area;
        Image::FillMethod method;
        float amount;
        int origin;
        bool clockwise;
    };
    const Case cases[] = {
        {{2, 86, 40, 40}, Image::FillMethod::Horizontal, 0.6f, 0, true},
        {{44, 86, 40, 40}, Image::FillMethod::Horizontal, 0.3f, 1, true},
        {{86, 86, 40, 40}, Image::FillMethod::Vertical, 0.45f, 0, true},
        {{2, 44, 40, 40}, Image::FillMethod::Radial360, 0.7f, 2, true},
        {{44, 44, 40, 40}, Image::FillMethod::Radial360, 0.3f, 0, false},
        {{86, 44, 40, 40}, Image::FillMethod::Radial180, 0.6f, 0, true},
        {{2, 2, 40, 40}, Image::FillMethod::Radial90, 0.5f, 0, true},
        {{44, 2, 40, 40}, Image::FillMethod::Radial90, 0.25f, 2, false},
        {{86, 2, 40, 40}, Image::FillMethod::Radial360, 1.0f, 0, true},
    };
    for (const Case& c : cases) {
        auto image = MakeImage("Fill", canvas, c.area, sprite);
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
    }
    EXPECT_TRUE(MatchesReference(Draw(), "ui_filled"));
}

TEST_F(RenderUiImageTest, MasksClipWhatIsBelowThem) {
    auto canvas = MakeCanvas("Canvas");
    const auto sprite = Quadrants();
    // Left: a rect mask (with padding) over an image larger than it, and a nested rect mask.
    auto viewport = MakeRect("Viewport", canvas, {8, 24, 48, 80});
    viewport->GameObject().AddComponent<RectMask2D>()->SetPadding({0, 8, 0, 0});
    MakeImage("Content", viewport, {-20, -20, 88, 60}, sprite);
    auto inner = MakeRect("Inner", viewport, {8, 60, 24, 40});
    inner->GameObject().AddComponent<RectMask2D>();
    MakeImage("Deep", inner, {-8, -8, 64, 64}, nullptr, Color(0.2f, 0.2f, 0.6f));
    // Right: a stencil mask in the panel's rounded shape, its graphic hidden, with a nested mask
    // whose graphic shows.
    const auto panel = RoundedPanel(32, 14);
    auto shape = MakeImage("Shape", canvas, {68, 16, 52, 96}, panel);
    shape->SetType(Image::Type::Sliced);
    shape->GameObject().AddComponent<UI::Mask>()->SetShowMaskGraphic(false);
    MakeImage("Under", shape, {-10, -10, 72, 116}, sprite);
    auto nested = MakeImage("Nested", shape, {20, 50, 40, 40}, panel, Color(1, 1, 1, 0.6f));
    nested->GameObject().AddComponent<UI::Mask>();
    MakeImage("Dot", nested, {-10, -10, 30, 30}, nullptr, Color(0.1f, 0.1f, 0.1f));
    EXPECT_TRUE(MatchesReference(Draw(), "ui_masks"));
}

TEST_F(RenderUiImageTest, CanvasGroupsFadeTheirSubtree) {
    // The canvas made second sorts under the first.
    auto top = MakeCanvas("Top", 2);
    auto bottom = MakeCanvas("Bottom", 1);
    MakeImage("Backdrop", bottom, {0, 0, 128, 128}, nullptr, Color(0.2f, 0.3f, 0.5f));
    auto half = MakeRect("Half", top, {0, 0, 128, 128});
    half->GameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("HalfImage", half, {8, 8, 56, 112}, nullptr, Color::White());
    auto quarter = MakeRect("Quarter", half, {64, 0, 64, 128});
    quarter->GameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("QuarterImage", quarter, {0, 8, 56, 112}, nullptr, Color::White());
    // Not drawn: an inactive object, a disabled image, a zero-alpha group.
    MakeImage("Inactive", top, {0, 0, 128, 128}, nullptr, Color::Red())->GameObject().SetActive(false);
    MakeImage("Disabled", top, {0, 0, 128, 128}, nullptr, Color::Red())->SetEnabled(false);
    auto hidden = MakeRect("Hidden", top, {0, 0, 128, 128});
    hidden->GameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
    MakeImage("HiddenImage", hidden, {0, 0, 128, 128}, nullptr, Color::Red());
    // A raw image showing the top-right quadrant of its texture, tinted.
    auto raw = MakeRect("Raw", top, {40, 40, 48, 48})->GameObject().AddComponent<RawImage>();
    raw->SetTexture(Quadrants()->texture);
    raw->SetUvRect({0.5f, 0.5f, 0.25f, 0.25f});
    raw->SetColor(Color(1, 1, 1, 0.9f));
    EXPECT_TRUE(MatchesReference(Draw(), "ui_canvas_group"));
}

TEST_F(RenderUiImageTest, TextWrapsAlignsAndColours) {
    auto canvas = MakeCanvas("Canvas");
    MakeImage("Backdrop", canvas, {0, 0, 128, 128}, nullptr, Color(0.99f, 0.97f, 0.9f));
    struct Case {
        Rect area;
        const char* text;
        TextAnchor alignment;
        float size;
    };
    const Case cases[] = {
        {{4, 70, 120, 54}, "A small pet wraps its words", TextAnchor::UpperLeft, 15},
        {{4, 40, 120, 28}, "Привет, друг!", TextAnchor::MiddleCenter, 15},
        {{4, 4, 120, 32},
         "<color=#e03030>Red</color> and <b>bold</b> \xF0\x9F\x98\x80",
         TextAnchor::LowerRight,
         14},
    };
    for (const Case& c : cases) {
        auto text = MakeRect("Text", canvas, c.area)->GameObject().AddComponent<Text>();
        text->SetText(c.text);
        text->SetAlignment(c.alignment);
        text->SetFontSize(c.size);
        text->SetColor(Color(0.15f, 0.2f, 0.35f));
        text->SetFont(Font::Create("Noto Sans"));
    }
    // Text rasterisers differ more at glyph edges than flat fills do.
    EXPECT_TRUE(MatchesReference(Draw(), "ui_text", {.channel = 24, .mismatchShare = 0.02}));
}

}  // namespace
