// The pet in the app's desktop window on a virtual X display: the mouse held down on its belly
// dents the body, and after the release it springs back and the simulation stops on the virtual
// clock.
#include <gtest/gtest.h>

#include "app_test_world.h"
#include "engine/rendering/camera.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"
#include "main_scene_probes.h"

namespace AppTest {
namespace {

namespace Push = Engine::Testing::WindowEvents;

class WindowSquish : public AppWorld {};

TEST_F(WindowSquish, TheMouseOnThePetInTheWindowDentsItAndAfterTheReleaseItSpringsBack) {
    auto display = Engine::Testing::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
    App::FrameOutput output(App::Options{});
    ASSERT_TRUE(output.HasWindow());
    StartWithThePetInTheWindow(output);
    auto body = PetBody();
    ASSERT_TRUE(body.IsAssigned());
    ASSERT_FALSE(body->IsUpdating());

    const auto belly = Engine::Camera::Main()->WorldToScreenPoint(
        MainSceneRoot("Pet")->Transform().Position() + Engine::Vector3(0, 0.8f, 0.8f));
    const Engine::Vector2 at{belly.x, belly.y};
    Push::PushMouseButton(true, at);
    Settle([&] { return body->IsUpdating() && LargestDisplacement(*body) > 0.05f; });
    // Held: the dent stays while the frames go on.
    for (int i = 0; i < 30; ++i) loop.RunFrame();
    EXPECT_GT(LargestDisplacement(*body), 0.05f);

    Push::PushMouseButton(false, at);
    Settle([&] { return !body->IsUpdating(); });
    EXPECT_LT(LargestDisplacement(*body), 0.01f) << "back at rest";
    app.reset();
}

}  // namespace
}  // namespace AppTest
