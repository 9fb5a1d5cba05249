/*
 * Checks how cameras are selected, how they map between world, viewport and screen, and what they
 * keep about their stack and render target. Each test builds its cameras through one fixture
 * helper and reads the results back from the camera, without comparing rendered pixels. The pixel
 * size behind the conversions comes from the target texture if there is one and otherwise from the
 * global display size, which the fixture restores after each test. Selection depends on the order
 * in which cameras were enabled, so the order of calls matters there.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "math_test_support.h"
#include "objects_test_support.h"

using namespace Engine;
using MathTest::Near;

namespace {

class CameraTest : public ObjectsTest::LoopTest {
  protected:
    // The display size is static state shared by all tests, so it is reset here even when a test
    // fails an assertion.
    ~CameraTest() override { DisplaySize::Reset(); }

    Ref<Camera> MakeCamera(const std::string& name, bool mainTag) {
        auto object = Make(name);
        // The tag goes on before the component is added, so the camera already has it when it
        // becomes enabled.
        if (mainTag) object->SetTag(Camera::kMainCameraTag);
        return object->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_FALSE(Camera::Main());
    auto untagged = MakeCamera("ui", false);
    EXPECT_FALSE(Camera::Main());

    auto first = MakeCamera("first", true);
    auto second = MakeCamera("second", true);
    EXPECT_EQ(Camera::Main(), first);

    // Disabling takes the camera out of the order and enabling puts it at the end, so `first` does
    // not regain its place ahead of `second`.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // now enabled after the second
    EXPECT_EQ(Camera::Main(), second);

    // Deactivating the object counts like disabling the camera, which makes `first` the main one
    // again.
    second->GameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    DestroyImmediate(first->GameObject());
    EXPECT_FALSE(Camera::Main());
    // `second` still exists, but its object is inactive, so the list leaves it out.
    EXPECT_THAT(Camera::AllCameras(), ::testing::ElementsAre(untagged));
}

TEST_F(CameraTest, ProjectsWithTheViewLookingDownItsForwardAxis) {
    auto camera = MakeCamera("cam", true);  // fov 60 on a 1080 x 1920 display
    // Half of the 60-degree field of view is 30 degrees, so at depth 10 the top edge of the view
    // is 10 * tan(30°), about 5.77 units up, and must land on pixel row 1920.
    const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 10}), {540, 960, 10}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, top, 10}), {540, 1920, 10}, 1e-2f));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, -top, 10}), {540, 0, 10}, 1e-2f));
    // Behind the camera the depth is negative.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, -4}).z, -4, 1e-4f);

    camera->SetOrthographic(true);
    // The size is half the view's height: 5 units up reaches row 1920 at any depth. Half the width
    // is 5 * 1080 / 1920 = 2.8125 units, which lands on column 0.
    camera->SetOrthographicSize(5);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 5, 3}), {540, 1920, 3}, 1e-2f));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({-5 * 1080.0f / 1920, 0, 3}), {0, 960, 3}, 1e-2f));
}

TEST_F(CameraTest, PixelSizeComesFromTheTargetTextureOrTheDisplay) {
    auto camera = MakeCamera("cam", false);
    DisplaySize::Set(800, 600);
    EXPECT_EQ(camera->PixelWidth(), 800);
    EXPECT_FLOAT_EQ(camera->Aspect(), 800.0f / 600);
    // The rect would run from 0.5 to 1.25 of the width; cut at 1, it covers pixels 400 to 800.
    camera->SetViewportRect({0.5f, 0, 0.75f, 1});  // clipped to the right half
    EXPECT_EQ(camera->PixelRect().x, 400);
    EXPECT_EQ(camera->PixelWidth(), 400);

    // The viewport stays in force on the texture: half of 256 is 128 wide, at the full height of
    // 128.
    camera->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(camera->PixelWidth(), 128);
    EXPECT_EQ(camera->PixelHeight(), 128);
    EXPECT_THROW(DisplaySize::Set(0, 10), System::ArgumentOutOfRangeException);
}

// World points go to the screen and back, and the ray through their screen point passes through
// them, for a range of camera set-ups.
TEST_F(CameraTest, ScreenConversionsRoundTrip) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        bool orthographic;
        Rect viewport;
        int textureWidth;  // 0: the display
    };
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, 0},
        {"moved and turned", {3, -2, 7}, {20, 135, 10}, false, {0, 0, 1, 1}, 0},
        {"orthographic, turned", {1, 1, 1}, {-30, 60, 0}, true, {0, 0, 1, 1}, 0},
        {"in a viewport", {0, 2, -5}, {10, 0, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}, 0},
        {"into a texture", {-4, 0, 0}, {0, 90, 0}, false, {0, 0, 1, 1}, 320},
    };
    // These points are in the camera's own space and in front of it, so each z is also the depth
    // expected after projection.
    const Vector3 localPoints[] = {{0, 0, 10}, {1.5f, -2, 6}, {-3, 4, 25}, {0.2f, 0.1f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = MakeCamera(c.name, false);
        camera->Transform().SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
        camera->SetOrthographic(c.orthographic);
        camera->SetViewportRect(c.viewport);
        // A 320 x 200 texture is wider than tall, unlike the default display, so a conversion that
        // used the display's size would fail here.
        if (c.textureWidth) camera->SetTargetTexture(std::make_shared<RenderTexture>(c.textureWidth, 200));
        for (Vector3 local : localPoints) {
            const Vector3 world = camera->Transform().TransformPoint(local);
            const Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 2e-3f));
            EXPECT_TRUE(
                Near(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 2e-3f));

            const Ray ray = camera->ScreenPointToRay(screen);
            // The ray starts on the near plane, not at the camera's position.
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClipPlane(), 1e-3f);
            const Vector3 toPoint = world - ray.origin;
            // Removing the part of `toPoint` along the ray leaves its perpendicular offset, whose
            // length is the distance from the point to the line. This relies on `direction` having
            // unit length.
            const Vector3 offLine = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_LT(offLine.Magnitude(), 2e-3f);
            // The distance above is the same for a reversed ray, so the direction needs its own
            // check.
            EXPECT_GT(Vector3::Dot(ray.direction, camera->Transform().Forward()), 0);
        }
    }
}

TEST_F(CameraTest, StackKeepsLiveCamerasInOrder) {
    auto base = MakeCamera("base", true);
    auto a = MakeCamera("a", false), b = MakeCamera("b", false);
    auto& stack = base->Stack();
    stack.Add(a);
    stack.Add(b);
    // An empty reference is ignored, as the list below still holds just the two cameras.
    stack.Add(Ref<Camera>());
    EXPECT_TRUE(stack.Contains(a));
    EXPECT_THAT(stack.Cameras(), ::testing::ElementsAre(a, b));

    // Destroying the object is enough to drop the camera from the stack, with no call to Remove,
    // even though `a` still refers to it.
    DestroyImmediate(a->GameObject());
    EXPECT_FALSE(stack.Contains(a));
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(stack.Remove(b));
    // Remove reports whether it took something out, so repeating it returns false and changes
    // nothing.
    EXPECT_FALSE(stack.Remove(b));
    EXPECT_EQ(stack.Count(), 0);
}

TEST_F(CameraTest, RenderPublishesIntoTheTargetTexture) {
    auto camera = MakeCamera("cam", false);
    auto texture = std::make_shared<RenderTexture>(64, 64);
    camera->SetTargetTexture(texture);
    // Two calls in a row must count as two renders and two texture updates; the second is not
    // skipped because nothing changed.
    camera->Render();
    camera->Render();
    EXPECT_EQ(camera->RenderCount(), 2);
    EXPECT_EQ(texture->UpdateCount(), 2u);
}
