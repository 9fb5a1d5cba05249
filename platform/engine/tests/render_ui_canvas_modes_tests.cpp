// Canvases drawn by cameras: world-space canvases in the scene and camera canvases into their
// camera's target, under the overlay canvases.
#include <gtest/gtest.h>

#include "render_ui_support.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using RenderTest::MatchesReference;

class RenderUiCanvasModesTest : public RenderTest::UiImageTest {};

}  // namespace

TEST_F(RenderUiCanvasModesTest, WorldCanvasesSitInTheSceneAndCameraCanvasesDrawIntoTheirCamerasTarget) {
    // A camera canvas into a render texture, through its own camera.
    auto texture = std::make_shared<RenderTexture>(64, 64);
    auto offscreen = RenderTest::OrthoCamera("Offscreen", Color(1, 0.95f, 0.8f, 1));
    offscreen->SetTargetTexture(texture);
    offscreen->SetCullingMask(1 << 6);
    auto cameraCanvas = MakeCanvas("CameraCanvas");
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    cameraCanvas->SetWorldCamera(offscreen);
    // The canvas covers the 128-pixel screen; the texture shows it at half size.
    MakeImage("Badge", cameraCanvas, {32, 32, 64, 64}, RenderTest::RoundedPanel(), Color(0.4f, 0.8f, 0.5f));

    // The scene: a tilted world canvas seen in perspective, a red quad in front of its right part,
    // and the render texture on a quad.
    auto eye = GameObject::Create("Eye");
    eye->Transform().SetLocalPosition({0, 0, -5});
    auto camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(40);
    camera->SetDepth(1);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.2f, 0.22f, 0.3f, 1));
    camera->SetCullingMask(~(1 << 6));
    auto world = MakeCanvas("WorldCanvas");
    world->SetRenderMode(RenderMode::WorldSpace);
    auto& rect = world->GetComponent<RectTransform>().operator*();
    rect.SetSizeDelta({200, 100});
    world->Transform().SetLocalPosition({-0.2f, 0.5f, 0});
    world->Transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    world->Transform().SetLocalEulerAngles({0, 35, 0});
    MakeImage("Sign", world, {0, 0, 200, 100}, RenderTest::Quadrants());
    RenderTest::Quad("Blocker", RenderTest::ColorMaterial(Color::Red()), {0.55f, 0.45f, -1}, 0.3f);
    RenderTest::Quad("Screen", RenderTest::TextureMaterial(texture), {0, -0.75f, 0}, 1.2f);
    // The overlay stays on top of everything.
    auto overlay = MakeCanvas("Overlay");
    MakeImage("Corner", overlay, {100, 100, 24, 24}, nullptr, Color(1, 0.8f, 0.2f));

    const PixelBuffer frame = Draw();
    const PixelBuffer offscreenPixels = renderer->ReadPixels(texture);

    const Color32 background(51, 56, 77, 255);
    EXPECT_NE(frame.Get(52, 86), background) << "the world canvas";
    EXPECT_EQ(frame.Get(83, 82), Color32(255, 0, 0, 255)) << "the quad in front hides it";
    EXPECT_EQ(frame.Get(112, 112), Color32(255, 204, 51, 255)) << "the overlay";
    EXPECT_GT(offscreenPixels.Get(32, 32).g, 180) << "the badge in the middle of the texture";
    EXPECT_EQ(offscreenPixels.Get(4, 4), Color32(255, 242, 204, 255));
    EXPECT_TRUE(MatchesReference(frame, "ui_world_and_camera_canvases"));
}
