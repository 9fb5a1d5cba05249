// What the UI pass draws and in how many draw calls, read back pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/rendering/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/mask.h"
#include "render_ui_support.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Pixel checks here compare exactly, with no tolerance, so these tests use solid colours whose
// channels are 0 or 1 and points well inside a shape, away from its edges.
class RenderUiDrawTest : public RenderTest::UiImageTest {
  protected:
    static Color32 Expected(Color color) { return Color32(color); }
};

// One row of the batching table. `build` gets a fresh canvas with sorting order 0 and fills it;
// `drawCalls` is the count expected for the whole frame as well as for its UI part.
struct BatchCase {
    const char* name;
    std::function<void(Ref<Canvas>)> build;
    int drawCalls;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class RenderUiBatchTable : public RenderUiDrawTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RenderUiBatchTable, ConsecutiveDrawsOfOneStateShareADrawCall) {
    GetParam().build(MakeCanvas("Canvas"));
    Draw();
    EXPECT_EQ(renderer->LastFrame().uiDrawCalls, GetParam().drawCalls);
    // The total has to equal the UI count, so a case also fails if the camera's clear counts as a
    // draw or if something outside the UI is drawn.
    EXPECT_EQ(renderer->LastFrame().drawCalls, GetParam().drawCalls);
}

// Lays the images out in 8-pixel cells, 16 to a row because the screen is 128 wide: image 17 lands
// at (8, 8). Even indices take `a` and odd ones `b`, so two different sprites change the texture
// at each step, while equal ones keep a single state.
void Images(const Ref<Canvas>& canvas, int count, const std::shared_ptr<Sprite>& a,
            const std::shared_ptr<Sprite>& b) {
    for (int i = 0; i < count; ++i)
        RenderTest::UiImageTest::MakeImage("Image", canvas, {float(i % 16) * 8, float(i / 16) * 8, 8, 8},
                                           i % 2 ? b : a);
}

// The builders run inside the test body, after SetUp, so objects and textures are not created
// while the cases are being registered. The last lambda makes each name part of the test's name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderUiBatchTable,
    ::testing::Values(BatchCase{"NothingToDraw", [](Ref<Canvas>) {}, 0},
                      BatchCase{"OneTexture",
                                [](Ref<Canvas> canvas) {
                                    // Quadrants() makes a new texture on each call, so the sprite
                                    // is made once and passed twice; two calls would give two
                                    // textures and break the batch.
                                    const auto sprite = RenderTest::Quadrants();
                                    Images(canvas, 200, sprite, sprite);
                                },
                                1},
                      BatchCase{"TwoTexturesInTurn",
                                [](Ref<Canvas> canvas) {
                                    // No two neighbours share a texture, so 20 images cost 20
                                    // draws. They are not regrouped by texture, although their
                                    // cells do not overlap.
                                    Images(canvas, 20, RenderTest::Quadrants(), RenderTest::RoundedPanel());
                                },
                                20},
                      BatchCase{"TextBetweenImages",
                                [](Ref<Canvas> canvas) {
                                    // Image run, text, image run: the text samples the glyph
                                    // atlas, and the later images may not jump ahead of it to join
                                    // the first run.
                                    Images(canvas, 3, nullptr, nullptr);
                                    auto text = UiTest::UiWorld::MakeRect("Text", canvas, {0, 0, 100, 30})
                                                    ->GameObject()
                                                    .AddComponent<Text>();
                                    text->SetText("Hi");
                                    Images(canvas, 3, nullptr, nullptr);
                                },
                                3},
                      // Hierarchy order: two images, the clipped one, two more.
                      BatchCase{"RectMaskSplitsTheRun",
                                [](Ref<Canvas> canvas) {
                                    // The clip rect is created before the second pair, so its
                                    // child comes between the two pairs in the hierarchy. All five
                                    // images lack a sprite; only the clipping differs, which gives
                                    // runs of 2, 1 and 2.
                                    Images(canvas, 2, nullptr, nullptr);
                                    auto clip = UiTest::UiWorld::MakeRect("Clip", canvas, {0, 0, 64, 64});
                                    clip->GameObject().AddComponent<RectMask2D>();
                                    Images(canvas, 2, nullptr, nullptr);
                                    RenderTest::UiImageTest::MakeImage("Clipped", clip, {0, 0, 8, 8});
                                },
                                3},
                      BatchCase{
                          "StencilMaskPushesAndPops",
                          [](Ref<Canvas> canvas) {
                              // Two images but three draws: the mask's shape, the masked child,
                              // and a last draw that takes the shape out of the stencil again.
                              auto mask = RenderTest::UiImageTest::MakeImage("Mask", canvas, {0, 0, 64, 64});
                              mask->GameObject().AddComponent<UI::Mask>();
                              RenderTest::UiImageTest::MakeImage("Masked", mask, {0, 0, 8, 8});
                          },
                          3},
                      // By the camera, which sees its layer, not by the overlay pass.
                      BatchCase{"WorldSpaceCanvasDrawsOnceByTheCamera",
                                [](Ref<Canvas> canvas) {
                                    canvas->SetRenderMode(RenderMode::WorldSpace);
                                    RenderTest::UiImageTest::MakeImage("Image", canvas, {0, 0, 8, 8});
                                },
                                1}),
    [](const auto& info) { return std::string(info.param.name); });

// At scale 2 the canvas units double: Under covers pixels 0 to 64 and Over 32 to 96. Pixel 40 lies
// in both, so the later sibling wins. Pixel 90 is blue only because of the scale, since unscaled
// Over would end at 48, and pixel 100 is outside both.
TEST_F(RenderUiDrawTest, LaterSiblingsDrawOverEarlierOnesAtTheCanvasScale) {
    auto canvas = MakeCanvas("Canvas");
    auto scaler = canvas->GameObject().AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2);
    MakeImage("Under", canvas, {0, 0, 32, 32}, nullptr, Color::Red());
    MakeImage("Over", canvas, {16, 16, 32, 32}, nullptr, Color::Blue());
    const PixelBuffer pixels = Draw();
    EXPECT_EQ(pixels.Get(10, 10), Expected(Color::Red()));
    EXPECT_EQ(pixels.Get(40, 40), Expected(Color::Blue()));
    EXPECT_EQ(pixels.Get(90, 90), Expected(Color::Blue()));
    EXPECT_NE(pixels.Get(100, 100), Expected(Color::Blue()));
}

TEST_F(RenderUiDrawTest, WithoutACameraWhatACanvasStopsDrawingLeavesTheDisplay) {
    // SetUp made a camera that clears the screen. With it disabled, the UI pass alone has to clear
    // what the previous frame left.
    for (const auto& camera : Camera::AllCameras()) camera->SetEnabled(false);
    auto canvas = MakeCanvas("Canvas");
    auto image = MakeImage("Image", canvas, {0, 0, 128, 128}, nullptr, Color::Red());
    EXPECT_EQ(Draw().Get(64, 64), Expected(Color::Red()));
    // The canvas now has nothing to draw, yet the display must still turn black and not keep the
    // red of the first frame.
    image->SetEnabled(false);
    EXPECT_EQ(Draw().Get(64, 64), Expected(Color::Black()));
}

// The orders are Back 0, Front 5 and Nested 9. Pixel 40 is covered by all three images and shows
// the nested one; pixel 10 has green over red, and pixel 110 only red. BackImage is a later
// sibling of Nested, so without its own sorting the nested image would be hidden under the red.
TEST_F(RenderUiDrawTest, NestedCanvasOverridingSortingDrawsAtItsOwnOrder) {
    auto front = MakeCanvas("Front", 5);
    MakeImage("FrontImage", front, {0, 0, 64, 64}, nullptr, Color::Green());
    auto back = MakeCanvas("Back", 0);
    auto nested = MakeRect("Nested", back, {0, 0, 128, 128})->GameObject().AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    MakeImage("NestedImage", nested, {32, 32, 64, 64}, nullptr, Color::Blue());
    MakeImage("BackImage", back, {0, 0, 128, 128}, nullptr, Color::Red());
    const PixelBuffer pixels = Draw();
    EXPECT_EQ(pixels.Get(10, 10), Expected(Color::Green()));
    EXPECT_EQ(pixels.Get(40, 40), Expected(Color::Blue()));
    EXPECT_EQ(pixels.Get(110, 110), Expected(Color::Red()));
}

TEST_F(RenderUiDrawTest, CameraCanvasesDrawUnderOverlayCanvases) {
    auto overlay = MakeCanvas("Overlay", 0);
    MakeImage("OverlayImage", overlay, {0, 0, 64, 64}, nullptr, Color::Green());
    // Its order of 10 is above the overlay's 0 on purpose: the render mode decides first, so the
    // overlay still wins at pixel 40, where both images lie.
    auto cameraCanvas = MakeCanvas("CameraCanvas", 10);
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    MakeImage("CameraImage", cameraCanvas, {32, 32, 64, 64}, nullptr, Color::Blue());
    const PixelBuffer pixels = Draw();
    EXPECT_EQ(pixels.Get(40, 40), Expected(Color::Green()));
    EXPECT_EQ(pixels.Get(80, 80), Expected(Color::Blue()));
}

// Glyphs added after a page was first uploaded show once the page is published again.
TEST_F(RenderUiDrawTest, NewGlyphsReachTheAtlasTexture) {
    auto canvas = MakeCanvas("Canvas");
    auto first = MakeRect("First", canvas, {0, 64, 128, 64})->GameObject().AddComponent<Text>();
    first->SetText("a");
    first->SetColor(Color::Black());
    // The pixels are not needed; this frame uploads the atlas page while it holds only the glyphs
    // of the first text.
    Draw();
    auto second = MakeRect("Second", canvas, {0, 0, 128, 64})->GameObject().AddComponent<Text>();
    // Different letters at a larger size need glyphs that the first frame did not upload.
    second->SetText("WWWW");
    second->SetFontSize(48);
    second->SetColor(Color::Black());
    const PixelBuffer pixels = Draw();
    // Only rows below 64 are counted, which leaves out the first text. The cleared background has
    // a red of about 237, so a value under 100 means black ink; glyphs missing from the uploaded
    // texture would leave the count near zero.
    int ink = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) ink += pixels.Get(x, y).r < 100;
    EXPECT_GT(ink, 200);
}

}  // namespace
