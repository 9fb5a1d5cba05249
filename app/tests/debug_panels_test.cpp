// The backend panel of the root user interface shows only while the testers' debug panel is open.
#include <gtest/gtest.h>

#include <memory>

#include "app/composition/debug_panels.h"
#include "di/context.h"
#include "engine/objects/destroy.h"
#include "engine/objects/objects.h"
#include "engine/objects/scene_registry.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/debug/i_game_debugger.h"
#include "profile/debug/backend_gui_test_view.h"

namespace {

// Exposes the event as a public member, so the test can raise the visibility change itself, as the
// debug panel would.
class OpenableDebugger final : public Services::Debug::IGameDebugger {
  public:
    Utils::Events::Event<bool>& OnDebugConsoleStatusChange() override { return changed; }
    Utils::Events::InvokableEvent<bool> changed;
};

TEST(DebugPanels, TheBackendPanelFollowsTheDebugPanelsVisibility) {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    auto canvas = Engine::GameObject::Create("RootCanvas");
    auto debugger = std::make_shared<OpenableDebugger>();
    Di::Context project("Project");
    project.AddBindings(
        [debugger](Di::Container& c) { c.BindInstance<Services::Debug::IGameDebugger>(debugger); });
    // The panels are added before Compose, so what they bind is part of the project context when
    // it is built.
    App::AddDebugPanels(project, canvas->Transform());
    project.Compose();
    // The argument includes inactive objects; the panel starts switched off and would not be found
    // without it.
    auto panel = canvas->GetComponentInChildren<Utils::Backend::BackendGuiTestView>(true);
    ASSERT_TRUE(panel.IsAlive());
    EXPECT_FALSE(panel->GameObject().ActiveSelf()) << "off until a tester opens the debug panel";

    debugger->changed.Invoke(true);
    EXPECT_TRUE(panel->GameObject().ActiveSelf());
    debugger->changed.Invoke(false);
    EXPECT_FALSE(panel->GameObject().ActiveSelf());
    // The context goes before the canvas that carries its panel, and one more frame runs while the
    // loop and the registry are still alive.
    project.Dispose();
    Engine::Destroy(*canvas);
    loop.RunFrame();
}

}  // namespace
