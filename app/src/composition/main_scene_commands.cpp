#include "app/composition/main_scene_commands.h"

#include "app/composition/main_scene_screens.h"
#include "app/composition/on_boarding_stage.h"
#include "assistant/command/assistant_command_installer.h"
#include "assistant/command/disco_ball.h"
#include "di/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "pet/scene/main_scene_wiring.h"

namespace App {

namespace {

// Above the pet's head, out of the camera's view until the ball comes down.
constexpr Engine::Vector3 kAnchorAbovePet{0, 2.2f, 0};
constexpr Engine::Vector3 kBallHidden{0, 2.5f, 0};
constexpr Engine::Vector3 kBallShown{0, 0, 0};
constexpr float kBallAnimationTime = 1.0f;

// The chat screen's ball brings its model and music; this one is its coloured light.
Engine::Template DiscoBallTemplate() {
    return Engine::Template("DiscoBall", [] {
        auto object = Engine::GameObject::Create("DiscoBall");
        auto light = object->AddComponent<Engine::Light>();
        light->SetType(Engine::LightType::Point);
        light->SetColor({0.85f, 0.45f, 1.0f, 1});
        light->SetIntensity(1.5f);
        light->SetRange(8);
        light->SetEnabled(false);
        auto music = object->AddComponent<Engine::AudioSource>();
        music->SetPlayOnAwake(false);
        auto ball = object->AddComponent<DiscoBall>();
        ball->SetAnimationTime(kBallAnimationTime);
        ball->SetLight(light);
        ball->SetMusic(music, {});
        // It rests where it is made and hides that far above.
        ball->SetOffset(kBallShown - kBallHidden);
        object->Transform().SetLocalPosition(kBallShown);
        return object;
    });
}

}  // namespace

void WireAssistantCommands(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main) {
    if (!main.pet.IsAssigned()) return;
    auto anchor = Engine::GameObject::Create("DiscoBallAnchor");
    anchor->Transform().SetPosition(main.pet->Transform().Position() + kAnchorAbovePet);
    auto installer = Engine::GameObject::Create("AssistantCommandsInstaller")
                         ->AddComponent<Services::Assistant::Command::AssistantCommandInstaller>(
                             DiscoBallTemplate(), Engine::Ref<Engine::Transform>(&anchor->Transform()),
                             main.light, Engine::Ref<Engine::Light>());
    Di::SceneContext::Of(scene).AddInstaller(Engine::StrongRef(installer.Get()));
}

void WireMainSceneWithCommands(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main) {
    Game::Mooble::Scene::WireMainScene(scene, main);
    WireAssistantCommands(scene, main);
    WireMainSceneScreens(scene);
    // The greeting onboarding's stage and its answers asked for ahead; the chat screens find it.
    // Its overlay comes after the screens', so that the hand points over them.
    WireOnBoardingStage(scene, main);
}

}  // namespace App
