/*
 * Follows a camera from the container to a canvas. UICameraInstaller binds its camera in a
 * container, and a canvas built from the template gets that camera when its UICameraBinder is
 * injected from the same container. The tests cover one container, a child container with its own
 * camera, and a container where nothing was installed.
 */
#include <gmock/gmock.h>

#include "di/container.h"
#include "di/exceptions.h"
#include "engine/rendering/camera.h"
#include "ui/widgets/ui_camera_binder.h"
#include "ui/widgets/ui_camera_installer.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::UICameraBinder;
using ::UI::Widgets::UICameraInstaller;

namespace {

class UICameraTest : public WidgetsTest::UiWorld {
  public:
    // A screen canvas template whose binder keeps its canvas 250 in front of the camera.
    static Template CanvasTemplate() {
        return Template("UI/CameraCanvas", [] {
            auto object = GameObject::Create("CameraCanvas");
            object->AddComponent<RectTransform>();
            auto canvas = object->AddComponent<Canvas>();
            canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
            // The distance is the binder's constructor argument and is expected back as the
            // canvas's PlaneDistance.
            object->AddComponent<UICameraBinder>(250.0f);
            return object;
        });
    }

    // The callback is handed the new object's components, and the cast picks out the binder, the
    // one component here that takes an injection.
    Ref<GameObject> InstantiateInjected(Di::Container& from) {
        return Instantiate(CanvasTemplate(), nullptr, [&from](Component& component) {
            if (auto* binder = dynamic_cast<UICameraBinder*>(&component)) from.InjectInto(*binder);
        });
    }

    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

TEST_F(UICameraTest, CanvasesOfTheSceneDrawThroughTheBoundCamera) {
    auto cameraObject = GameObject::Create("UICamera");
    auto camera = cameraObject->AddComponent<Camera>();
    auto installer = cameraObject->AddComponent<UICameraInstaller>(camera);
    container->Install(*installer);
    EXPECT_EQ(Ref<Camera>(container->ResolveId<Camera>("UICamera")), camera);

    auto canvas = InstantiateInjected(*container)->GetComponent<Canvas>();
    EXPECT_EQ(canvas->WorldCamera(), camera);
    EXPECT_EQ(canvas->PlaneDistance(), 250);
    // Another scene with its own camera binds its own.
    auto child = container->CreateSubContainer();
    auto otherCamera = GameObject::Create("OtherUICamera")->AddComponent<Camera>();
    // Installing into the child must override the camera bound in the parent container, not clash
    // with it.
    child->Install(*otherCamera->GameObject().AddComponent<UICameraInstaller>(otherCamera));
    EXPECT_EQ(InstantiateInjected(*child)->GetComponent<Canvas>()->WorldCamera(), otherCamera);
}

// The fixture's container is new for each test, so no camera is bound here and the binder's
// injection must throw.
TEST_F(UICameraTest, ACanvasWithoutABoundCameraFailsToBeInjected) {
    EXPECT_THROW(InstantiateInjected(*container), Di::ResolveException);
}

}  // namespace
