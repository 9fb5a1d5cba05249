/*
 * Puts a hidden backend test panel on the canvas, injects its components when the container's late
 * bindings run, and then shows or hides it along with the debug console.
 */
#include "app/composition/debug_panels.h"

#include "di/container.h"
#include "di/injection.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "foundation/services/debug/i_game_debugger.h"
#include "profile/debug/backend_gui_test_view.h"

namespace App {

void AddDebugPanels(Di::Context& project, Engine::Transform& canvas) {
    auto object = Engine::GameObject::Create("BackendGuiTestView", canvas);
    object->SetActive(false);
    object->AddComponent<Utils::Backend::BackendGuiTestView>();
    Engine::Ref<Engine::GameObject> panel = object;
    project.AddLateBindings([panel](Di::Container& container) {
        auto inject = Di::InjectFrom(container.shared_from_this());
        for (auto& component : panel->GetComponents<Engine::Component>()) inject(*component);
        auto debugger = container.TryResolve<Services::Debug::IGameDebugger>();
        // Without a debugger the panel has been injected but is never switched on from here.
        if (!debugger) return;
        debugger->OnDebugConsoleStatusChange().AddListener([panel](bool visible) {
            // The listener may outlive the panel, so the reference is checked before use.
            if (panel.IsAlive()) panel->SetActive(visible);
        });
    });
}

}  // namespace App
