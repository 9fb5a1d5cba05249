// Scene screens on a root stack bound by its installer in a project context with the scenes
// service.
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "di/context.h"
#include "engine/log.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/services/network/i_network_alerts_navigator.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "navigation_test_support.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/scene_screen.h"

namespace NavigationTest {
namespace {

using Utils::Screens::SceneScreen;

// Tests screens that load a scene when they become active, on a root stack composed with the
// scenes service. Two counters tell the stages apart: one counts runs of a scene's builder, the
// other counts callbacks to the screen that asked for the load. Loads take frames, so the tests
// act on the stack, let the loop settle, and then compare the counters with the scenes present in
// the engine. A builder that throws covers the failure path, which ends in a logged error and an
// alert.
class MainSceneScreen final : public SceneScreen {
  protected:
    std::string SceneName() const override { return "Main"; }
};
class OrderSceneScreen final : public SceneScreen {
  protected:
    std::string SceneName() const override { return "Order"; }
};
// Its builder throws, so the load is found in the catalogue and fails while the scene is being
// built.
class BrokenSceneScreen final : public SceneScreen {
  protected:
    std::string SceneName() const override { return "Broken"; }
};
// Hands values to its scene before and after the scene's own installers.
class GiftSceneScreen final : public SceneScreen {
  protected:
    std::string SceneName() const override { return "Gift"; }
    Di::SceneBindings loadExtraBindings() const override {
        return [](Di::Container& c) { c.Bind<std::string>().WithId("Gift/Early").FromValue("early"); };
    }
    Di::SceneBindings loadExtraBindingsLate() const override {
        return [](Di::Container& c) { c.Bind<std::string>().WithId("Gift/Late").FromValue("late"); };
    }
};

// Counts the no-internet alerts the screens put up.
class CountingAlerts final : public Services::Network::INetworkAlertsNavigator {
  public:
    void EnqueueNetworkAlert() override { ++shown; }
    // Left empty because the tests count the alerts that are put up, not their removal.
    void DequeueNetworkAlert() override {}
    int shown = 0;
};

class SceneScreens : public World {
  protected:
    SceneScreens() {
        // The builder captures the name by value, since it runs long after the loop has moved on.
        // The names are literals, so the pointers stay valid.
        for (const char* name : {"Main", "Order", "Gift"})
            catalog.Add(name, [this, name](Engine::Scene&) {
                ++builds[name];
                Engine::GameObject::Create(std::string(name) + " root");
            });
        catalog.Add("Broken", [](Engine::Scene&) { throw std::runtime_error("builder failed"); });

        auto installer = MakeRoot("RootScreens")->GameObject().AddComponent<StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
        installer->Settings().ScreensPrefabs = {Template<MainSceneScreen>(), Template<OrderSceneScreen>(),
                                                Template<BrokenSceneScreen>(), Template<GiftSceneScreen>(),
                                                Template<StackA>()};
        app.AddInstaller<Services::Scenes::ScenesServiceInstaller>()
            .AddBindings([this](Di::Container& c) {
                c.Bind<Recorder>().FromInstance(recorder);
                // The alerts object exists here although it is declared last: member initializers
                // run before the constructor body.
                c.Bind<Services::Network::INetworkAlertsNavigator>().FromInstance(alerts);
            })
            .AddInstaller(installer.Lock());
        app.Compose();
        // Resolved after composing, because the installer's binding is not in the container before
        // that.
        root = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
    }

    // The name is copied into the callback, which runs frames later, after the caller's temporary
    // string is gone.
    ContextDecorator Counting(const std::string& name) {
        return SceneScreen::GetContextDecorator([this, name] { ++loaded[name]; });
    }
    // Runs enough frames for the loads in these tests, including one queued behind another, to
    // finish.
    void Settle() { loop.RunFrames(10); }
    static bool InEngine(const char* name) { return Engine::SceneManager::GetSceneByName(name) != nullptr; }

    Engine::SceneCatalog catalog;
    Di::Context app{"Project"};
    std::shared_ptr<StackNavigator> root;
    // The counters diverge when a scene is built for a screen that no longer exists: its build
    // counts, its callback does not.
    std::map<std::string, int> builds, loaded;
    std::shared_ptr<CountingAlerts> alerts = std::make_shared<CountingAlerts>();
};

TEST_F(SceneScreens, BecomingActiveLoadsTheSceneAndCallsBack) {
    root->Push<MainSceneScreen>(Counting("Main"));
    EXPECT_EQ(loaded["Main"], 0) << "the navigator does not wait for the load";
    Settle();
    EXPECT_TRUE(InEngine("Main"));
    EXPECT_EQ(loaded["Main"], 1);
}

TEST_F(SceneScreens, ALoadedSceneIsNeitherLoadedNorAnnouncedAgain) {
    root->Push<MainSceneScreen>(Counting("Main"));
    Settle();
    // Covering and uncovering the screen makes it active a second time while its scene is still
    // loaded, so both counters have to stay at 1.
    root->Push<StackA>();
    root->Pop();
    Settle();
    EXPECT_EQ(builds["Main"], 1);
    EXPECT_EQ(loaded["Main"], 1);
}

TEST_F(SceneScreens, AStackOfSceneScreensSwapsTheirScenes) {
    root->Push<MainSceneScreen>(Counting("Main"));
    Settle();
    root->Push<OrderSceneScreen>(Counting("Order"));
    Settle();
    EXPECT_TRUE(InEngine("Order"));
    EXPECT_FALSE(InEngine("Main")) << "a single-scene load replaces the lower screen's scene";

    // The lower screen becomes active again and finds its scene gone, so it loads it anew. That is
    // the second build and the second callback for "Main".
    root->Pop();
    Settle();
    EXPECT_TRUE(InEngine("Main"));
    EXPECT_FALSE(InEngine("Order"));
    EXPECT_EQ(builds["Main"], 2);
    EXPECT_EQ(loaded["Main"], 2) << "the callback runs after every load the screen starts";
    EXPECT_EQ(loaded["Order"], 1);

    // The reset clears the stack, and the new screen's load replaces "Main" in the engine just as
    // the earlier push did.
    root->ResetTo<OrderSceneScreen>(Counting("Order"));
    Settle();
    EXPECT_TRUE(InEngine("Order"));
    EXPECT_FALSE(InEngine("Main"));
}

TEST_F(SceneScreens, AReloadStartsALoadedSceneOverAndCallsBack) {
    auto screen = root->Push<MainSceneScreen>(Counting("Main"));
    Settle();
    // The task is not awaited, so the next call arrives while the reload is still under way.
    screen->ReloadScene().Forget();
    screen->TryLoadScene().Forget();  // while the reload runs: nothing more
    Settle();
    // One build from the push and one from the reload; a third would mean that the overlapping
    // request had started a load of its own.
    EXPECT_EQ(builds["Main"], 2);
    EXPECT_EQ(loaded["Main"], 2);
    EXPECT_TRUE(InEngine("Main"));
}

TEST_F(SceneScreens, TheCallbackMustBeBoundForTheScreenOrAboveIt) {
    // The missing callback is noticed while the screen is being created, and the failed push
    // leaves nothing on the stack.
    EXPECT_THROW(root->Push<MainSceneScreen>(), Di::ResolveException);
    EXPECT_EQ(root->StackSize(), 0);

    // Bound on a plain screen that does not use it. The scene screen pushed on top finds it
    // through the screen below.
    root->Push<StackA>(SceneScreen::GetContextDecorator([this] { ++loaded["bound below"]; }));
    root->Push<MainSceneScreen>();
    Settle();
    EXPECT_EQ(loaded["bound below"], 1);
}

TEST_F(SceneScreens, ExtraBindingsReachTheScenesContainer) {
    root->Push<GiftSceneScreen>(Counting("Gift"));
    Settle();
    auto* scene = Engine::SceneManager::GetSceneByName("Gift");
    // Fatal, because the next line dereferences the scene.
    ASSERT_NE(scene, nullptr);
    auto container = Di::SceneContext::Find(*scene)->ContainerPtr();
    EXPECT_EQ(*container->ResolveId<std::string>("Gift/Early"), "early");
    EXPECT_EQ(*container->ResolveId<std::string>("Gift/Late"), "late");
    // The extra values reach the scene although its container does not descend from the screen's
    // own.
    EXPECT_EQ(container->Parent(), &app.Container()) << "the scene's container hangs below the project's";
}

TEST_F(SceneScreens, AFailedLoadIsReportedAndPutsUpTheNoInternetAlert) {
    // Capturing starts before the push so that the load's error cannot be missed.
    Engine::LogCapture log;
    root->Push<BrokenSceneScreen>(Counting("Broken"));
    Settle();
    EXPECT_EQ(loaded["Broken"], 0);
    const auto errors = log.Messages(Engine::LogType::Error);
    // Exactly one error is required, and the check is fatal because the lines below index into the
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Broken\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("builder failed"), std::string::npos) << errors[0];
    EXPECT_EQ(alerts->shown, 1) << "the child's parents see why the screen is empty";
    // The failure does not remove the screen, which is what makes the retry below possible.
    EXPECT_EQ(root->StackSize(), 1);

    // Popping the cover makes the broken screen active again. Its scene is not loaded, so it tries
    // once more and fails once more, taking the alerts from 1 to 2.
    root->Push<StackA>();
    root->Pop();
    Settle();
    EXPECT_EQ(alerts->shown, 2) << "becoming active again tries again";
}

TEST_F(SceneScreens, AScreenGoneBeforeItsSceneLoadedDoesNotCallBack) {
    root->Push<OrderSceneScreen>(Counting("Order"));
    root->Push<MainSceneScreen>(Counting("Main"));  // its load waits for the order scene's
    // Destroys both earlier screens while "Main" is still waiting for its turn, and queues a third
    // load.
    root->ResetTo<GiftSceneScreen>(Counting("Gift"));
    Settle();
    EXPECT_EQ(builds["Main"], 1) << "its load still ran";
    EXPECT_EQ(loaded["Main"], 0) << "but the screen was destroyed meanwhile";
    // The dropped callback does not hold up the queue: the load behind it runs and reports to its
    // living screen.
    EXPECT_EQ(loaded["Gift"], 1);
    EXPECT_TRUE(InEngine("Gift"));
}

}  // namespace
}  // namespace NavigationTest
