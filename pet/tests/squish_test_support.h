#pragma once
// The generated pet in a scene of its own, squishable by touch: the body with its collider, the
// squish and touch installers of a pet scene, a camera in front of the pet, scripted touches
// through the engine's input and UI event systems, and a headless renderer for pictures.
#include <memory>

#include "di/di.h"
#include "di/scene_loader.h"
#include "engine/assets/model.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/destroy.h"
#include "engine/objects/objects.h"
#include "engine/physics/collider.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/light.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "foundation/cameras/gameplay_camera_installer.h"
#include "foundation/services/input/input_service.h"
#include "pet/environment/event_system_installer.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/manual_squishing_installer.h"
#include "pet/squish/manual_squishing_manager.h"
#include "pet/squish/squishing_controller.h"
#include "pet/squish/squishing_installer.h"
#include "pet/view/bubble_gum_installer.h"
#include "pet_content/pet.h"
#include "render_image_support.h"
#include "soft_body_support.h"

namespace SquishTesting {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

class SquishStage : public RenderTest::SceneTest {
  protected:
    static constexpr int kWidth = 200, kHeight = 200;
    // Just behind the front of the belly: a press pushes the surface in by about a third of its depth.
    static constexpr float kPlaneDistance = 0.2f;

    void SetUp() override {
        SceneTest::SetUp();
        Engine::DisplaySize::Set(kWidth, kHeight);
        Engine::Time::SetFixedDeltaTime(static_cast<float>(kFrame));
        auto cameraObject = Engine::GameObject::Create("camera");
        // In front of the pet and to its left, so that a dent shows in the outline.
        const Vector3 eye{4.2f, 1.8f, 6.2f};
        cameraObject->Transform().SetLocalPosition(eye);
        cameraObject->Transform().SetForward(Vector3(0, 0.85f, 0) - eye);
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(22);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Engine::Color(0.99f, 0.95f, 0.9f, 1));
        auto sun = Engine::GameObject::Create("sun")->AddComponent<Engine::Light>();
        sun->Transform().SetForward({0.4f, -0.8f, -0.6f});

        const auto& files = SoftBodyTesting::GeneratedPet();
        pet = Engine::Gltf::Load(files.model)->Build();
        for (auto& renderer : pet->GetComponentsInChildren<Engine::SkinnedMeshRenderer>())
            if (renderer->GameObject().Name() == PetContent::kBodyNode) bodyObject = &renderer->GameObject();
        ASSERT_NE(bodyObject, nullptr);
        body = bodyObject->AddComponent<Game::Squishing::UpdateableMesh>();
        body->bakedConnections = Game::Squishing::BakedConnectionsReader::Load(files.connections);
        bubbleGum = bodyObject->AddComponent<Game::Squishing::BubbleGumInstance>();
        bubbleGum->updateableMesh = body;
        bubbleGum->SetMeshCollider(bodyObject->AddComponent<Engine::MeshCollider>());
    }

    void TearDown() override {
        scene.reset();
        if (pet) Engine::DestroyImmediate(pet);
        SceneTest::TearDown();
    }

    // The pet scene's squishing, as the scene composes it.
    void Compose(float planeDistance = kPlaneDistance) {
        auto gum = bodyObject->AddComponent<Game::Mooble::View::BubbleGumInstaller>();
        gum->SetBubbleGumInstance(bubbleGum);
        squishing = bodyObject->AddComponent<Game::Squishing::SquishingInstaller>();
        squishing->SetBubbleGum(bubbleGum);
        auto touch = bodyObject->AddComponent<Game::Squishing::ManualSquishingInstaller>();
        touch->_planeDistance = planeDistance;
        scene = std::make_unique<Di::Context>("Main");
        scene
            ->AddBindings([](Di::Container& c) {
                c.BindInterfacesTo<Services::Input::TouchInputEventsProvider>().AsSingle().NonLazy();
                c.BindInterfacesTo<Services::Input::InputService>().AsSingle().NonLazy();
            })
            .AddInstaller<Cameras::GameplayCameraInstaller>(camera)
            .AddInstaller<Game::Environment::EventSystemInstaller>(&events)
            .AddInstaller(gum.Lock())
            .AddInstaller(squishing.Lock())
            .AddInstaller(touch.Lock());
        AddInstallers(*scene);
        scene->Compose();
        Frame();
    }
    // More of the scene's installers, after the squishing ones.
    virtual void AddInstallers(Di::Context&) {}

    Game::Squishing::SquishingController& Controller() {
        return *scene->Container().Resolve<Game::Squishing::SquishingController>();
    }

    // The screen pixel of a point on the pet's body (model space: the body stands 1.8 high on y 0).
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    Vector2 Belly() const { return ScreenOf({0.45f, 0.85f, 0.8f}); }

    Engine::PixelBuffer Picture() {
        renderer->RenderFrame();
        return renderer->ReadDisplay();
    }

    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Input::InputSystem input{loop, script};
    Engine::UI::EventSystem events{loop};
    std::unique_ptr<Di::Context> scene;
    Ref<Engine::Camera> camera;
    Ref<Engine::GameObject> pet;
    Engine::GameObject* bodyObject = nullptr;
    Ref<Game::Squishing::UpdateableMesh> body;
    Ref<Game::Squishing::BubbleGumInstance> bubbleGum;
    Ref<Game::Squishing::SquishingInstaller> squishing;
};

}  // namespace SquishTesting
