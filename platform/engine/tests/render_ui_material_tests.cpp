// UI graphics drawn with their own materials: the blurred backdrop of modals.
#include <gtest/gtest.h>

#include <cmath>

#include "render_ui_support.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using RenderTest::MatchesReference;

class RenderUiMaterialTest : public RenderTest::UiImageTest {
  protected:
    // Black and white stripes 4 pixels wide over the whole screen.
    void Stripes(const Ref<Canvas>& canvas) {
        auto texture = std::make_shared<Texture2D>(2, 1);
        texture->SetPixel(0, 0, Color::Black());
        texture->SetPixel(1, 0, Color::White());
        texture->SetFilterMode(FilterMode::Point);
        texture->Apply();
        auto object = UiTest::UiWorld::MakeRect("Stripes", canvas, {0, 0, kUiSize, kUiSize});
        auto raw = object->GameObject().AddComponent<RawImage>();
        raw->SetTexture(texture);
        raw->SetUvRect({0, 0, kUiSize / 8.0f, 1});
    }
    static std::shared_ptr<Material> Blur(float size, Color tint) {
        auto material = std::make_shared<Material>(
            Shader::Create("UI/Blur", {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)},
                                       {"_Size", ShaderPropertyType::Float, 0.0f}}));
        material->SetFloat("_Size", size);
        material->SetColor("_Color", tint);
        return material;
    }
};

// The largest difference of the green channel between horizontal neighbours in a row's span.
int Contrast(const PixelBuffer& frame, int x0, int x1, int y) {
    int most = 0;
    for (int x = x0; x < x1 - 1; ++x)
        most = std::max(most, std::abs(frame.Get(x, y).g - frame.Get(x + 1, y).g));
    return most;
}

TEST_F(RenderUiMaterialTest, BlurredBackdropShowsWhatIsBehindItSharpAtSizeZeroAndBlurredAndTintedAbove) {
    auto canvas = MakeCanvas("Canvas");
    Stripes(canvas);
    const PixelBuffer behind = Draw();
    auto sharp = MakeImage("Sharp", canvas, {0, 64, kUiSize, 64});
    sharp->SetMaterial(Blur(0, Color::White()));
    auto blurred = MakeImage("Blurred", canvas, {0, 0, kUiSize, 64});
    blurred->SetMaterial(Blur(6, {1, 0.8f, 0.6f, 1}));
    // A plain image after the backdrops draws over them.
    MakeImage("Panel", canvas, {40, 40, 48, 48}, RenderTest::RoundedPanel(), Color(0.55f, 0.8f, 1));

    const PixelBuffer frame = Draw();

    EXPECT_EQ(renderer->LastFrame().uiDrawCalls, 4) << "one batch per material run";
    for (int x = 0; x < 40; ++x) ASSERT_EQ(frame.Get(x, 100), behind.Get(x, 100)) << x;
    EXPECT_GT(Contrast(frame, 0, 40, 100), 200);
    EXPECT_LT(Contrast(frame, 0, 40, 20), 40);
    // The average of the stripes, tinted.
    const Color32 middle = frame.Get(20, 20);
    EXPECT_NEAR(middle.r, 128, 30);
    EXPECT_NEAR(middle.b, 77, 25);
    EXPECT_TRUE(MatchesReference(frame, "ui_blurred_backdrop"));
}

}  // namespace
