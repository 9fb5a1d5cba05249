#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/texture_2d.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

class RenderTextureSamplingTest : public SceneTest {};

// One-texel black and white squares: drawn 4 times smaller, a sampler without smaller copies
// picks single texels and shows a noisy pattern instead of grey.
std::shared_ptr<Texture2D> FineChecker(bool mipChain) {
    auto texture = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, mipChain);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
    texture->SetFilterMode(mipChain ? FilterMode::Bilinear : FilterMode::Point);
    texture->Apply();
    return texture;
}

// Red then green across: where a quad reads past the right edge shows the wrap mode.
std::shared_ptr<Texture2D> Ramp(TextureWrapMode wrap) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Green());
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapModeU(wrap);
    texture->SetWrapModeV(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// The largest difference of the red channel between neighbours inside a square.
int Contrast(const PixelBuffer& frame, int x0, int y0, int size) {
    int most = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size - 1; ++x)
            most = std::max(most, std::abs(frame.Get(x, y).r - frame.Get(x + 1, y).r));
    return most;
}

}  // namespace

TEST_F(RenderTextureSamplingTest, MipChainsAverageTexturesDrawnSmallAndWrapModesRepeatClampOrMirror) {
    OrthoCamera("camera", {0.2f, 0.2f, 0.3f, 1});
    // Top: without and with a mip chain, about 14 pixels across for 64 texels.
    Quad("plain", TextureMaterial(FineChecker(false)), {-0.5f, 0.5f, 0}, 0.45f);
    Quad("mipmapped", TextureMaterial(FineChecker(true)), {0.5f, 0.5f, 0}, 0.45f);
    // Bottom: the texture twice across, so the right half of each quad reads past the edge.
    const TextureWrapMode modes[] = {TextureWrapMode::Repeat, TextureWrapMode::Clamp,
                                     TextureWrapMode::Mirror};
    for (int i = 0; i < 3; ++i) {
        auto material = TextureMaterial(Ramp(modes[i]));
        material->SetTextureScale("_MainTex", {2, 1});
        Quad("wrap", material, {-0.66f + 0.66f * static_cast<float>(i), -0.5f, 0}, 0.6f);
    }

    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();

    EXPECT_GT(Contrast(frame, 10, 42, 12), 60);
    EXPECT_LT(Contrast(frame, 42, 42, 12), 8);
    EXPECT_NEAR(frame.Get(48, 48).r, 128, 24);
    // Each quad is 19 pixels wide; its quarters read texel 0, 1, then two wrapped ones.
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255);
    const Color32 wrapped[3][2] = {{red, green}, {green, green}, {green, red}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float centre = 32 + (-0.66f + 0.66f * static_cast<float>(i)) * 32;
        EXPECT_EQ(frame.Get(static_cast<int>(centre + 2.4f), 16), wrapped[i][0]);
        EXPECT_EQ(frame.Get(static_cast<int>(centre + 7.2f), 16), wrapped[i][1]);
    }
    EXPECT_TRUE(MatchesReference(frame, "texture_mipmaps_and_wrap"));
}

TEST_F(RenderTextureSamplingTest, PixelsReachTheGpuOnlyOnApplyAndReadBackFromARenderTexture) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels(std::vector<Color>(16, Color::Blue()));
    texture->Apply();
    auto target = std::make_shared<RenderTexture>(8, 8);
    auto camera = OrthoCamera("offscreen", Color::Black());
    camera->SetTargetTexture(target);
    Quad("quad", TextureMaterial(texture), {}, 2);
    auto readBack = [&] {
        renderer->RenderFrame();
        Texture2D copy(1, 1);
        renderer->ReadPixels(target, copy);
        return copy.GetPixels();
    };
    ASSERT_EQ(readBack().at(0), Color::Blue());

    std::vector<Color> pixels = texture->GetPixels();
    pixels[0] = Color::Yellow();  // bottom left
    texture->SetPixels(pixels);
    EXPECT_EQ(readBack().at(0), Color::Blue()) << "drawn before Apply";
    texture->Apply();
    const auto after = readBack();
    EXPECT_EQ(after.at(0), Color::Yellow());
    EXPECT_EQ(after.at(1), Color::Yellow());  // one texel covers 2 x 2 pixels
    EXPECT_EQ(after.at(2), Color::Blue());
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Yellow());
}
