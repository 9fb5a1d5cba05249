#pragma once
// Looks into the composed app's "Main" scene: its root objects by name, its screens' navigator and
// the chat and main screens on it, how far the pet's soft body stands from its rest shape, and how
// wide its jaw is open.
#include <algorithm>
#include <memory>
#include <string_view>

#include "assistant_screen/chat/main_assistant_screen.h"
#include "di/scene_loader.h"
#include "engine/objects/game_object.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/virtual_loop.h"
#include "pet/squish/updateable_mesh.h"
#include "ui/main_scene/main_screen.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace AppTest {

inline Engine::Ref<Engine::GameObject> MainSceneRoot(std::string_view name) {
    auto* scene = Engine::SceneManager::GetSceneByName("Main");
    if (!scene) return {};
    for (const auto& root : scene->GetRootGameObjects())
        if (root->Name() == name) return root;
    return {};
}

// The scene's container; null before the scene is loaded.
inline std::shared_ptr<Di::Container> MainSceneContainer() {
    auto* scene = Engine::SceneManager::GetSceneByName("Main");
    return scene ? Di::SceneContext::Find(*scene)->ContainerPtr() : nullptr;
}
inline std::shared_ptr<Zorbin::Navigation::StackNavigator> MainSceneNavigator() {
    return MainSceneContainer()->ResolveId<Zorbin::Navigation::StackNavigator>(
        UI::NavigatorsIds::MainSceneScreens);
}
// The main screen when it is the scene's current screen.
inline Engine::Ref<UI::Navigation::Scenes::Main::Screens::MainScreen> MainSceneMainScreen() {
    auto current = MainSceneNavigator()->Current();
    return current ? current->GetComponent<UI::Navigation::Scenes::Main::Screens::MainScreen>()
                   : Engine::Ref<UI::Navigation::Scenes::Main::Screens::MainScreen>();
}

// The chat screen when it is the scene's current screen (the scene's first screen).
inline Engine::Ref<UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen>
MainSceneChatScreen() {
    using UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen;
    auto navigator = MainSceneContainer() ? MainSceneNavigator() : nullptr;
    auto current = navigator ? navigator->Current() : nullptr;
    return current ? current->GetComponent<MainAssistantScreen>() : Engine::Ref<MainAssistantScreen>();
}
// The chat's wardrobe button, which brings the main screen; unassigned off the chat.
inline Engine::Ref<Engine::UI::Button> ChatWardrobeButton() {
    auto chat = MainSceneChatScreen();
    return chat ? chat->HeaderComponent().ClothButton() : Engine::Ref<Engine::UI::Button>();
}

// Whether the main screen's open tab is a T.
template <class T>
bool MainSceneTabIs() {
    auto main = MainSceneMainScreen();
    auto tab = main ? main->TabsNavigator()->Current() : nullptr;
    return tab && tab->template GetComponent<T>();
}

// The pet's "BodyMesh" soft body; unassigned without the pet.
inline Engine::Ref<Game::Squishing::UpdateableMesh> PetBody() {
    auto pet = MainSceneRoot("Pet");
    if (!pet.IsAssigned()) return {};
    auto body = pet->Transform().Find("BodyMesh");
    if (!body.IsAssigned()) return {};
    return body->GameObject().GetComponent<Game::Squishing::UpdateableMesh>();
}

inline float LargestDisplacement(const Game::Squishing::UpdateableMesh& body) {
    float largest = 0;
    for (int i = 0; i < body.CurrentVertices().Length(); ++i)
        largest = std::max(largest, (body.CurrentVertices()[i] - body.OriginalVertices()[i]).Magnitude());
    return largest;
}

// The face's "JawOpen" shape weight.
inline float PetJawOpen() {
    float widest = 0;
    for (const auto& renderer : Engine::SkinnedMeshRenderer::AllEnabled()) {
        const auto& mesh = renderer->SharedMesh();
        const int index = mesh ? mesh->GetBlendShapeIndex("JawOpen") : -1;
        if (index >= 0) widest = std::max(widest, renderer->GetBlendShapeWeight(index));
    }
    return widest;
}
// The widest the jaw opens over `seconds` of frames.
inline float WidestJawOpenFor(Engine::Testing::VirtualLoop& loop, double seconds) {
    float widest = 0;
    for (double end = loop.Clock().Now() + seconds; loop.Clock().Now() < end;) {
        loop.RunFrame();
        widest = std::max(widest, PetJawOpen());
    }
    return widest;
}

}  // namespace AppTest
