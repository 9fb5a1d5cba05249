/*
 * Paints into textures through materials over successive frames and checks the pixels. A brush
 * material holds one line segment and a colour; changing it and asking the texture for an update
 * adds a stroke, which is read back after a rendered frame. The second scene chains a draw
 * texture, a layer that follows it and a masked material on two quads, and reads the display
 * instead. Brushes and textures are shared by pointer and changed in place, so the segment has to
 * be set before the update is asked for, and the update before the frame.
 */
#include <gtest/gtest.h>

#include "engine/rendering/custom_render_texture.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

class RenderPaintTest : public SceneTest {
  protected:
    // Both points start at -1, outside the 0..1 range of the texture, which the tests take to mean
    // no segment. A new brush has nothing to draw until Segment gives it two points.
    static std::shared_ptr<Material> Brush(Color color) {
        auto brush = std::make_shared<Material>(Shader::Create(
            "Mooble/PaintBrush", {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)},
                                  {"_Point1", ShaderPropertyType::Vector, Vector4(-1, -1, -1, 0)},
                                  {"_Point2", ShaderPropertyType::Vector, Vector4(-1, -1, -1, 0)},
                                  {"_Inner", ShaderPropertyType::Float, 0.04f},
                                  {"_Outer", ShaderPropertyType::Float, 0.08f},
                                  {"_Speed", ShaderPropertyType::Float, 1.0f}}));
        brush->SetColor(color);
        return brush;
    }
    // Points are fractions of the texture with y upwards: 0.2 on a 32 pixel side is 0.2 * 32 =
    // 6.4, so pixel 6. Both ends are overwritten and the colour is left alone, so a brush holds
    // one segment at a time.
    static void Segment(Material& brush, Vector2 a, Vector2 b) {
        brush.SetVector("_Point1", {a.x, a.y, 0, 0});
        brush.SetVector("_Point2", {b.x, b.y, 0, 0});
    }
    PixelBuffer Read(const std::shared_ptr<RenderTexture>& texture) {
        // The frame comes before the read, so the pixels are those left after a whole frame,
        // whether or not an update was asked for.
        renderer->RenderFrame();
        return renderer->ReadPixels(texture);
    }
};

// The body's base look: a soft blue texture; the mask covers its left half.
std::shared_ptr<Material> PaintedPart(const std::shared_ptr<Texture>& strokes, int fill) {
    auto base = std::make_shared<Texture2D>(1, 1);
    base->SetPixel(0, 0, {0.6f, 0.75f, 0.95f, 1});
    base->Apply();
    auto mask = std::make_shared<Texture2D>(2, 1);
    mask->SetPixel(0, 0, Color::White());
    mask->SetPixel(1, 0, Color::Clear());
    // Point filtering keeps the step between the white and the clear texel sharp at the middle of
    // the part; blending the two would give a soft edge there.
    mask->SetFilterMode(FilterMode::Point);
    mask->SetWrapMode(TextureWrapMode::Clamp);
    mask->Apply();
    auto part = std::make_shared<Material>(
        Shader::Create("Mooble/PaintedPart", {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)},
                                              {"_MainTex", ShaderPropertyType::Texture, std::nullopt},
                                              {"_DrawTex", ShaderPropertyType::Texture, std::nullopt},
                                              {"_MaskTex", ShaderPropertyType::Texture, std::nullopt},
                                              {"_Fill", ShaderPropertyType::Int, 0.0f}}));
    part->SetMainTexture(base);
    part->SetTexture("_DrawTex", strokes);
    part->SetTexture("_MaskTex", mask);
    part->SetColor({1, 0.45f, 0.6f, 1});
    // 0 shows the strokes inside the mask, 1 shows the material's colour there instead.
    part->SetInt("_Fill", fill);
    return part;
}

}  // namespace

TEST_F(RenderPaintTest, BrushSegmentsAddToWhatWasDrawnAndTheNoSegmentDrawsNothing) {
    auto canvas = std::make_shared<CustomRenderTexture>(32, 32);
    // White with alpha 0: an unpainted pixel is told from a painted one by its alpha.
    canvas->SetInitializationColor({1, 1, 1, 0});
    auto brush = Brush(Color::Red());
    canvas->SetMaterial(brush);
    canvas->SetDepthStencilFormat(DepthStencilFormat::D32_SFloat_S8_UInt);
    canvas->Initialize();

    Segment(*brush, {0.2f, 0.2f}, {0.8f, 0.2f});
    canvas->Update();
    const PixelBuffer first = Read(canvas);
    // The stroke lies at row 6 from x 6.4 to 25.6, so (16, 6) is in its middle and row 24 is far
    // from it.
    EXPECT_EQ(first.Get(16, 6), Color32(255, 0, 0, 255));
    EXPECT_EQ(first.Get(16, 24).a, 0);

    // The canvas holds this same brush, so the new colour and points apply without another
    // SetMaterial.
    brush->SetColor(Color::Blue());
    Segment(*brush, {0.5f, 0.1f}, {0.5f, 0.9f});
    canvas->Update();
    const PixelBuffer both = Read(canvas);
    // Column 6 is well away from the second stroke at x = 16, so red here can only come from the
    // first update.
    EXPECT_EQ(both.Get(6, 6), Color32(255, 0, 0, 255)) << "the first stroke is kept";
    EXPECT_EQ(both.Get(16, 24), Color32(0, 0, 255, 255));
    EXPECT_TRUE(MatchesReference(both, "paint_brush_two_segments"));

    brush->SetVector("_Point1", {-1, -1, -1, 0});
    brush->SetVector("_Point2", {-1, -1, -1, 0});
    // The whole buffer is compared below rather than a few samples, so a stray dab from any of the
    // repeated updates would fail the test.
    canvas->Update(3);
    EXPECT_EQ(Read(canvas).Data(), both.Data()) << "no segment";
    // A frame without updates asked for leaves the texture alone.
    EXPECT_EQ(Read(canvas).Data(), both.Data());

    // Initializing again drops both strokes and brings back the starting colour, its zero alpha
    // included.
    canvas->Initialize();
    EXPECT_EQ(Read(canvas).Get(6, 6), Color32(255, 255, 255, 0));
}

TEST_F(RenderPaintTest, PaintedPartShowsStrokesOrTheFillColourInsideItsMask) {
    // The strokes as the painting keeps them: a draw texture, and the layer that follows it.
    auto draw = std::make_shared<CustomRenderTexture>(32, 32);
    auto brush = Brush({0.2f, 0.7f, 0.3f, 1});
    draw->SetMaterial(brush);
    Segment(*brush, {0.1f, 0.5f}, {0.9f, 0.5f});
    draw->Update();
    auto layer = std::make_shared<CustomRenderTexture>(32, 32);
    auto follow = std::make_shared<Material>(
        Shader::Create("Mooble/PaintLayer", {{"_Draw", ShaderPropertyType::Texture, std::nullopt}}));
    follow->SetTexture("_Draw", draw);
    layer->SetMaterial(follow);
    // The layer follows the draw texture without any Update call of its own. Only one frame is
    // rendered below, so by its end the stroke must have passed from draw through layer to the
    // quads.
    layer->SetUpdateMode(CustomRenderTextureUpdateMode::Realtime);

    OrthoCamera("camera", {0.2f, 0.2f, 0.3f, 1});
    Quad("strokes", PaintedPart(layer, 0), {-0.5f, 0, 0}, 0.9f);
    Quad("filled", PaintedPart(layer, 1), {0.5f, 0, 0}, 0.9f);

    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();

    const Color32 base = frame.Get(16, 24);  // above the stroke, inside the mask
    EXPECT_GT(base.b, 200);
    EXPECT_GT(frame.Get(8, 32).g, 150);               // the stroke, inside the mask
    // The left quad spans pixels 1.6 to 30.4, so x = 28 is about 0.93 across, in the half the mask
    // leaves clear. Row 32 crosses the stroke and row 24 does not, hence equal colours mean it is
    // hidden.
    EXPECT_EQ(frame.Get(28, 32), frame.Get(28, 24));  // the stroke outside the mask is hidden
    // The fill has red 1 and the base 0.6, about 153 of 255, so a limit of 230 tells them apart.
    EXPECT_GT(frame.Get(40, 24).r, 230);              // the fill colour over the mask
    EXPECT_EQ(frame.Get(60, 24), base);               // and nothing outside it
    EXPECT_TRUE(MatchesReference(frame, "painted_part_strokes_and_fill"));
}

TEST_F(RenderPaintTest, ACustomTextureStartsFromItsInitialContentWithoutBeingAsked) {
    auto texture = std::make_shared<CustomRenderTexture>(4, 4);
    texture->SetInitializationColor(Color::Green());
    // Neither Initialize nor Update is called, so the green has to come from the texture's own
    // first use.
    EXPECT_EQ(Read(texture).Get(1, 1), Color32(0, 255, 0, 255));
}
