/*
 * Follows a UI camera while main cameras come, go and render into textures, and checks that it
 * sits in the current one's stack exactly once. The stacking happens during frames, so tests
 * change the scene, run frames, and then look at the stack, the remembered main camera and the
 * render type. A separate test covers the installer that binds a gameplay camera under an id.
 */
#include <gtest/gtest.h>

#include <memory>

#include "di/container.h"
#include "engine/objects/objects.h"
#include "engine/rendering/camera.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/cameras/gameplay_camera_installer.h"
#include "foundation/cameras/stack_camera.h"

using Cameras::StackCamera;
using Engine::Camera;
using Engine::CameraRenderType;
using Engine::Ref;

namespace {
class StackCameraTest : public ::testing::Test {
  protected:
    // The stacker is not told which camera to stack; it shares the object with the UI camera and
    // works on that one.
    StackCameraTest() {
        auto object = Engine::GameObject::Create("ui camera");
        uiCamera = object->AddComponent<Camera>();
        stacker = object->AddComponent<StackCamera>();
    }

    Ref<Camera> MainCamera(const std::string& name) {
        auto object = Engine::GameObject::Create(name);
        // The tag is what marks the camera as a main camera.
        object->SetTag(Camera::kMainCameraTag);
        return object->AddComponent<Camera>();
    }

    int Occurrences(const Camera& main) const {
        int n = 0;
        // Adds the comparison as 0 or 1, so a camera stacked twice gives 2, which a plain search
        // would hide.
        for (const auto& c : main.Stack().Cameras()) n += c == uiCamera;
        return n;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Ref<Camera> uiCamera;
    Ref<StackCamera> stacker;
};
}  // namespace

TEST_F(StackCameraTest, JoinsEachNewMainCameraOnceAtTheNextFrame) {
    loop.RunFrame();
    EXPECT_FALSE(stacker->MainCamera());  // no main camera: nothing changes
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Base);

    auto first = MainCamera("first main");
    // One frame is enough to join; the others show that later frames do not add it again.
    loop.RunFrames(3);
    EXPECT_EQ(Occurrences(*first), 1);
    EXPECT_EQ(stacker->MainCamera(), first);
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Overlay);

    // A scene switch: the old main camera goes, a new one comes.
    Engine::DestroyImmediate(first->GameObject());
    auto second = MainCamera("second main");
    // Creating the camera changes nothing yet; joining waits for the next frame.
    EXPECT_EQ(Occurrences(*second), 0);
    loop.RunFrame();
    loop.RunFrames(5);
    EXPECT_EQ(Occurrences(*second), 1);
    EXPECT_EQ(stacker->MainCamera(), second);
}

TEST_F(StackCameraTest, AlreadyStackedCameraIsNotAddedAgain) {
    auto main = MainCamera("main");
    // Stacked by hand before any frame, so the stacker finds it there already. Adding without
    // looking would make the count 2.
    main->Stack().Add(uiCamera);
    loop.RunFrames(2);
    EXPECT_EQ(Occurrences(*main), 1);
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Overlay);
}

TEST_F(StackCameraTest, AMainCameraRenderingIntoATextureIsNeverJoined) {
    auto preview = MainCamera("preview");
    preview->SetTargetTexture(std::make_shared<Engine::RenderTexture>(64, 64));
    loop.RunFrames(3);
    EXPECT_EQ(Occurrences(*preview), 0);
    EXPECT_FALSE(stacker->MainCamera());
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Base);

    // Joined before, then the main camera turns to a texture: the overlay becomes a base again.
    preview->SetTargetTexture(nullptr);
    // The same camera qualifies as soon as its texture is gone, so a refusal is not remembered.
    loop.RunFrame();
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Overlay);
    // The joined camera is destroyed and its successor draws off-screen, which leaves no stack to
    // be in. The UI camera has to fall back from overlay to base.
    Engine::DestroyImmediate(preview->GameObject());
    auto offscreen = MainCamera("off-screen");
    offscreen->SetTargetTexture(std::make_shared<Engine::RenderTexture>(8, 8));
    loop.RunFrame();
    EXPECT_FALSE(stacker->MainCamera());
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Base);
}

TEST(GameplayCameraInstaller, BindsTheCameraUnderItsId) {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    auto camera = Engine::GameObject::Create("gameplay")->AddComponent<Camera>();
    auto container = Di::Container::Create();
    container->Install<Cameras::GameplayCameraInstaller>(camera);
    // The id is spelled out here to pin its value, while the check below goes through the
    // constant. The binding exists under the id only, so a lookup without one does not find it.
    EXPECT_EQ(container->ResolveId<Camera>("GAMEPLAY_CAMERA_ID").get(), camera.Get());
    EXPECT_FALSE(container->HasBinding<Camera>());

    auto empty = Di::Container::Create();
    // An empty reference can still be installed, and resolving it gives null.
    empty->Install<Cameras::GameplayCameraInstaller>(Ref<Camera>());
    EXPECT_EQ(empty->ResolveId<Camera>(Cameras::GameplayCameraInstaller::CameraId), nullptr);
}
