/*
 * Draws a sphere with the jelly shader and reads single pixels to check its light, shade and rim.
 * SetUp builds the camera, body and sun that both tests start from; each test then changes the
 * lights and draws again, because ReadDisplay shows the last rendered frame. Most checks compare
 * pixels with each other, so they hold through small differences in rasterising.
 */
#include <gtest/gtest.h>

#include "engine/rendering/light.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

class RenderJellyTest : public SceneTest {
  protected:
    static std::shared_ptr<Material> Jelly() {
        auto material = std::make_shared<Material>(Shader::Create("Mooble/Jelly"));
        // Green is above blue here and below it in the shade colour. The tests tell lit from
        // shaded by these two channels, so new colours must keep that relation.
        material->SetColor(Color(0.45f, 0.8f, 0.55f, 1));
        material->SetColor("_ShadeColor", Color(0.55f, 0.5f, 0.8f, 1));
        material->SetColor("_RimColor", Color(1, 1, 1, 0.6f));
        material->SetFloat("_RimPower", 3);
        material->SetFloat("_ToonThreshold", 0.1f);
        material->SetFloat("_ToonSoftness", 0.08f);
        material->SetFloat("_Glossiness", 24);
        return material;
    }

    void SetUp() override {
        SceneTest::SetUp();
        auto camera = OrthoCamera("camera", Color(0.95f, 0.92f, 0.85f, 1));
        camera->SetOrthographic(false);
        camera->SetFieldOfView(30);
        auto body = Quad("body", Jelly());
        // The helper makes a quad with its renderer; swapping the mesh turns it into the sphere.
        body->GameObject().GetComponent<MeshFilter>()->SetSharedMesh(Sphere());
        auto sun = GameObject::Create("sun")->AddComponent<Light>();
        // Shining from the upper left, in front of the body.
        sun->Transform().SetForward({1, -1, 0.4f});
        light = sun;
    }

    // Mean of red, green and blue without alpha, so (90, 120, 60) gives 90.
    static float Brightness(Color32 c) { return static_cast<float>(c.r + c.g + c.b) / 3; }

    Ref<Light> light;
};

}  // namespace

TEST_F(RenderJellyTest, LitSideTakesTheLightShadedSideTheShadeColourAndEdgesTheRim) {
    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();

    // The two points mirror each other across the centre (32, 32). Rows count upwards, so (26, 38)
    // is up and left, towards the sun, and (38, 26) is down and right.
    const Color32 lit = frame.Get(26, 38), shaded = frame.Get(38, 26);
    EXPECT_GT(lit.g, lit.b);                                       // the body colour where the light falls
    EXPECT_GT(shaded.b, shaded.g);                                 // the shade colour away from it
    EXPECT_GT(Brightness(frame.Get(44, 16)), Brightness(shaded));  // rim towards the lower-right edge
    EXPECT_GT(Brightness(lit), Brightness(shaded));
    EXPECT_GT(Brightness(frame.Get(2, 2)), 200);  // background
    EXPECT_TRUE(MatchesReference(frame, "jelly_lit_sphere"));

    // Without a light the whole body is in shade.
    light->SetEnabled(false);
    renderer->RenderFrame();
    // This point lies on the side that was lit, so more blue than green here shows that the sun's
    // share is gone.
    const Color32 unlit = renderer->ReadDisplay().Get(24, 40);
    EXPECT_GT(unlit.b, unlit.g);
}

TEST_F(RenderJellyTest, PointLightWarmsTheShadedSideWithinItsRange) {
    renderer->RenderFrame();
    // Taken before the lamp exists, as the base for both later comparisons.
    const Color32 shaded = renderer->ReadDisplay().Get(38, 26);
    auto lamp = GameObject::Create("lamp")->AddComponent<Light>();
    lamp->SetType(LightType::Point);
    lamp->SetColor(Color(1, 0.7f, 0.3f, 1));
    lamp->SetRange(2.5f);
    // Down, right and in front of the body, on the side the sun leaves in shade.
    lamp->Transform().SetLocalPosition({1, -1, -1});

    renderer->RenderFrame();
    const Color32 warmed = renderer->ReadDisplay().Get(38, 26);
    EXPECT_GT(warmed.r, shaded.r + 20);
    // Red must also gain on blue; a neutral light could pass the check above by brightening all
    // channels.
    EXPECT_GT(warmed.r - warmed.b, shaded.r - shaded.b);

    lamp->SetRange(0.5f);
    renderer->RenderFrame();
    // The lamp is about 1.73 from the origin, so a range of 0.5 no longer reaches this point. The
    // pixel must return to exactly its earlier value.
    EXPECT_EQ(renderer->ReadDisplay().Get(38, 26), shaded);
}
