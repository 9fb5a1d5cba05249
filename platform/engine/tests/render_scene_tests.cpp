/*
 * Renders small scenes and checks single pixels, frame counters and whole reference images. The
 * cases cover texture orientation, the order of stacked and separate cameras, rendering into a
 * texture that later quads show, layer masks, and blending by depth. Each builds its cameras and
 * quads first, renders a frame and then reads the display or the target. Samples sit away from
 * edges, on a display where world x falls at pixel 32 + 32 * x.
 */
#include <gtest/gtest.h>

#include "engine/rendering/render_texture.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

class RenderSceneTest : public SceneTest {};

// Channels must lie in 0..1 and are cut off rather than rounded, so 0.5 gives 127; full and zero
// channels are exact. Alpha is set to 255 whatever the colour holds.
Color32 Opaque(Color color) {
    return Color32(static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                   static_cast<std::uint8_t>(color.b * 255), 255);
}

}  // namespace

TEST_F(RenderSceneTest, UnlitTexturedQuadShowsItsTexelsTheRightWayUp) {
    OrthoCamera("camera", {0.2f, 0.2f, 0.3f, 1});
    Quad("quad", TextureMaterial(Checker()), {0, 0, 0}, 1.5f);

    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();

    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
    // The quad covers pixels 8 to 56, so a texel is 24 pixels wide and 20 and 44 are the texel
    // centres.
    EXPECT_EQ(frame.Get(20, 20), Opaque(Color::Red()));    // bottom left
    EXPECT_EQ(frame.Get(44, 20), Opaque(Color::Green()));  // bottom right
    EXPECT_EQ(frame.Get(20, 44), Opaque(Color::Blue()));   // top left
    EXPECT_TRUE(MatchesReference(frame, "unlit_textured_quad"));
}

TEST_F(RenderSceneTest, CamerasDrawByDepthAndOverlaysDrawOverTheirBase) {
    constexpr int kOverlayLayer = 8;
    auto base = OrthoCamera("base", Color::Blue());
    // Keeps the overlay's quad out of the base camera; drawn by both, it would raise the draw
    // calls to 3.
    base->SetCullingMask(1 << 0);
    auto overlay = OrthoCamera("overlay", Color::Black());
    overlay->SetRenderType(CameraRenderType::Overlay);
    overlay->SetCullingMask(1 << kOverlayLayer);
    // Only depth is cleared, so the base camera's colours stay visible around the overlay's quad.
    overlay->SetClearFlags(CameraClearFlags::Depth);
    base->Stack().Add(overlay);
    // Drawn after the base for its greater depth, although enabled first below.
    auto corner = OrthoCamera("corner", Color::Magenta());
    corner->SetDepth(1);
    corner->SetViewportRect({0.75f, 0.75f, 0.25f, 0.25f});
    // Draws no quads at all: the corner shows just its background, in pixels 48 to 64 both ways.
    corner->SetCullingMask(0);
    base->SetDepth(0);

    Quad("near", ColorMaterial(Color::Red()), {0, 0, 0}, 1.2f);
    // Behind the red quad, but the overlay clears depth first.
    Quad("far", ColorMaterial(Color::Green()), {0.3f, 0.3f, 2}, 0.8f, kOverlayLayer);

    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();

    EXPECT_EQ(renderer->LastFrame().cameras, 3);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
    EXPECT_EQ(frame.Get(2, 2), Opaque(Color::Blue()));
    EXPECT_EQ(frame.Get(26, 26), Opaque(Color::Red()));
    // Red covers about 13 to 51 and green about 29 to 54, so (40, 40) lies in both and (26, 26)
    // only in red.
    EXPECT_EQ(frame.Get(40, 40), Opaque(Color::Green()));
    EXPECT_EQ(frame.Get(60, 60), Opaque(Color::Magenta()));
    EXPECT_TRUE(MatchesReference(frame, "camera_stack"));
}

TEST_F(RenderSceneTest, RenderTextureRoundTripsThroughATexture2D) {
    auto target = std::make_shared<RenderTexture>(16, 16);
    auto offscreen = OrthoCamera("offscreen", Color::Yellow());
    offscreen->SetTargetTexture(target);
    offscreen->SetCullingMask(1 << 1);
    // Size 2 fills the whole view, so the corners of the quad are the corners of the target.
    auto gradient = Quad("gradient", ColorMaterial(Color::White()), {}, 2, 1);
    auto mesh = Mesh::Quad();
    mesh->SetColors({Color::Red(), Color::Green(), Color::Blue(), Color::White()});
    gradient->GameObject().GetComponent<MeshFilter>()->SetSharedMesh(mesh);

    renderer->RenderFrame();
    auto copy = std::make_shared<Texture2D>(1, 1);
    renderer->ReadPixels(target, *copy);
    // ReadPixels has filled the copy, resizing it from 1 x 1; Apply is needed before a quad can
    // show those pixels.
    copy->Apply();
    ASSERT_EQ(copy->Width(), 16);
    EXPECT_EQ(target->UpdateCount(), 1u);
    // The pixel's centre is half a pixel inside the corner, so the other corners' colours already
    // mix in a little and red need not be exactly 1.
    EXPECT_GT(copy->GetPixel(0, 0).r, 0.9f);  // the red corner, bottom left

    // The copy, and the render texture itself, as textures of quads on the display.
    auto display = OrthoCamera("display", Color::Black());
    // Without its own layer the display would also draw the gradient quad, which fills the view.
    display->SetCullingMask(1 << 2);
    Quad("copy", TextureMaterial(copy), {-0.5f, 0, 0}, 0.9f, 2);
    Quad("live", TextureMaterial(target), {0.5f, 0, 0}, 0.9f, 2);
    // The target keeps the picture of the first frame, so both quads should show the same image.
    offscreen->SetEnabled(false);

    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();
    EXPECT_TRUE(MatchesReference(frame, "render_texture_round_trip"));
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
struct CullingCase {
    const char* name;
    int mask;
    Color expected;
};

class RenderCullingTest : public SceneTest, public ::testing::WithParamInterface<CullingCase> {};

TEST_P(RenderCullingTest, CameraDrawsOnlyTheLayersOfItsMask) {
    auto camera = OrthoCamera("camera", Color::Black());
    camera->SetCullingMask(GetParam().mask);
    // The nearer quad hides the farther one where both are drawn.
    Quad("layer 3", ColorMaterial(Color::Red()), {0, 0, 0}, 1, 3);
    Quad("layer 5", ColorMaterial(Color::Green()), {0, 0, 1}, 1, 5);

    renderer->RenderFrame();

    EXPECT_EQ(renderer->ReadDisplay().Get(32, 32), Opaque(GetParam().expected));
}

// A mask of -1 has every bit set. With layer 5 alone the red quad is not drawn and green shows;
// layer 4 holds no quad, so the background stays.
INSTANTIATE_TEST_SUITE_P(Masks, RenderCullingTest,
                         ::testing::Values(CullingCase{"everything", -1, Color::Red()},
                                           CullingCase{"layer3", 1 << 3, Color::Red()},
                                           CullingCase{"layer5", 1 << 5, Color::Green()},
                                           CullingCase{"others", 1 << 4, Color::Black()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSceneTest, TransparentQueueBlendsFarToNearAfterTheOpaqueOnes) {
    OrthoCamera("camera", Color::Black());
    auto glass = [](Color color) {
        auto material = ColorMaterial(color);
        material->SetRenderQueue(RenderQueue::Transparent);
        return material;
    };
    // Made near first: the far one must still be blended first, and the opaque one under both
    // although it is made last.
    Quad("near", glass({1, 0, 0, 0.5f}), {0, 0, 0}, 1);
    Quad("far", glass({0, 0, 1, 0.5f}), {0, 0, 1}, 1);
    Quad("opaque", ColorMaterial(Color::White()), {0, 0, 2}, 1.6f);

    renderer->RenderFrame();
    const Color32 centre = renderer->ReadDisplay().Get(32, 32);

    // White, then blue over it at half, then red over that at half.
    EXPECT_NEAR(centre.r, 191, 2);
    // White turns to (127.5, 127.5, 255) under blue and then to (191, 64, 128) under red. Blending
    // near to far would swap red and blue, giving (128, 64, 191), while green is the same either
    // way.
    EXPECT_NEAR(centre.g, 64, 2);
    EXPECT_NEAR(centre.b, 128, 2);
}
