/*
 * Drives the scenes service frame by frame against an engine scene catalog filled with tiny
 * scenes. A request returns a task at once; when its turn comes the catalog's builder runs and is
 * counted in builds, the SceneLoaded listener notes the scene in announced, and then the task
 * completes. The tests compare those records with the service's own list and with the engine's
 * scene manager. Requests are queued, so what a test sees depends on how many frames it has run
 * since asking.
 */
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "async/testing/failure_of.h"
#include "di/di.h"
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/scenes/scenes_service.h"
#include "foundation/services/scenes/scenes_service_installer.h"

namespace {

using Services::Scenes::IScenesService;
using ::testing::ElementsAre;
constexpr auto kSingle = Engine::LoadSceneMode::Single;
constexpr auto kAdditive = Engine::LoadSceneMode::Additive;

using Async::Testing::FailureOf;

class ScenesServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda copies the pointer, and a string literal lives as long as the program, so the
        // name is still valid when a scene is built later.
        for (const char* name : {"Main", "Order", "CustomizationPreview"})
            catalog.Add(name, [this, name](Engine::Scene&) {
                ++builds[name];
                Engine::GameObject::Create(std::string(name) + " root");
            });
        // This builder fails on purpose, to show what a failed load does to the queue behind it.
        catalog.Add("Broken", [](Engine::Scene&) { throw std::runtime_error("builder failed"); });
        project.AddInstaller<Services::Scenes::ScenesServiceInstaller>().Compose();
        service = project.Container().Resolve<IScenesService>();
        service->SceneLoaded().AddListener(onLoaded);
        loop.RunFrame();
    }

    // Hands back the task without judging it, so a caller can expect either success or a
    // particular failure.
    Async::Task<> LoadAndWait(const std::string& name, Engine::LoadSceneMode mode) {
        auto load = service->LoadScene(name, mode);
        loop.RunUntil([&] { return load.IsCompleted(); }, 10);
        return load;
    }

    Engine::Testing::VirtualLoop loop;
    // The registry is built from the loop, so the loop must be declared above it and is destroyed
    // after it.
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::SceneCatalog catalog;
    Di::Context project{"Project"};
    std::shared_ptr<IScenesService> service;
    std::map<std::string, int> builds;
    // Each SceneLoaded call: the scene's name and whether the service already counts it loaded.
    std::vector<std::string> announced;
    // The lambda reads service when it is called, not when it is built, so it can be created here
    // while service is still null. It must not be called before SetUp has resolved the service.
    Engine::Delegate<void(Engine::Scene&)> onLoaded{[this](Engine::Scene& scene) {
        announced.push_back(scene.Name() + (service->IsLoaded(scene.Name()) ? " (counted)" : ""));
    }};
};

TEST_F(ScenesServiceTest, LoadsAnnounceTheSceneBeforeCountingIt) {
    ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
    ASSERT_EQ(LoadAndWait("CustomizationPreview", kAdditive).Status(), Async::TaskStatus::Succeeded);
    // Neither name carries the "(counted)" mark, so the listener ran while IsLoaded still gave
    // false.
    EXPECT_THAT(announced, ElementsAre("Main", "CustomizationPreview"));
    EXPECT_THAT(service->LoadedScenes(), ElementsAre("Main", "CustomizationPreview"));
    EXPECT_TRUE(service->IsLoaded("CustomizationPreview"));

    ASSERT_EQ(LoadAndWait("Order", kSingle).Status(), Async::TaskStatus::Succeeded);
    // A single load replaces both earlier scenes, in the service's list as well as in the engine.
    EXPECT_THAT(service->LoadedScenes(), ElementsAre("Order"));
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Main"), nullptr);
}

TEST_F(ScenesServiceTest, BindingsAndRelationshipReachTheSceneContainer) {
    // Both callbacks, the one before the relationship and the one after it, must reach the new
    // scene's own container, and Child makes the project container its parent.
    auto load = service->LoadScene(
        "Main", kSingle,
        [](Di::Container& c) {
            c.Bind<std::string>().WithId("MainScreenParamId").FromValue("MainAssistantScreen");
        },
        Di::LoadSceneRelationship::Child,
        [](Di::Container& c) { c.Bind<int>().WithId("late").FromValue(7); });
    loop.RunFrame();
    // The lines below dereference the scene that was found, so the test has to stop here if the
    // load did not succeed.
    ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded);
    auto scene = Di::SceneContext::Find(*Engine::SceneManager::GetSceneByName("Main"))->ContainerPtr();
    EXPECT_EQ(*scene->ResolveId<std::string>("MainScreenParamId"), "MainAssistantScreen");
    EXPECT_EQ(*scene->ResolveId<int>("late"), 7);
    EXPECT_EQ(scene->Parent(), &project.Container());
}

TEST_F(ScenesServiceTest, ALoadedSceneIsRefusedUnlessSingleModeReplacesIt) {
    ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
    ASSERT_EQ(LoadAndWait("Order", kAdditive).Status(), Async::TaskStatus::Succeeded);

    // No frame runs between the request and the check, so the refusal comes from the call itself
    // and the builder is not run a second time.
    auto again = service->LoadScene("Order", kAdditive);
    EXPECT_EQ(FailureOf(again), "Scene already loaded") << "refused at once";
    EXPECT_EQ(builds["Order"], 1);

    ASSERT_EQ(LoadAndWait("Order", kSingle).Status(), Async::TaskStatus::Succeeded);
    // Single mode accepts a scene that is already loaded and builds it afresh, so the count goes
    // from 1 to 2 and Main is dropped.
    EXPECT_EQ(builds["Order"], 2);
    EXPECT_THAT(service->LoadedScenes(), ElementsAre("Order"));
}

TEST_F(ScenesServiceTest, LoadsRequestedTogetherRunOneAfterAnotherInRequestOrder) {
    // All three are requested before a frame runs, so the later two have to wait for their turn.
    auto main = service->LoadScene("Main", kSingle);
    auto order = service->LoadScene("Order", kAdditive);
    auto preview = service->LoadScene("CustomizationPreview", kAdditive);
    // A refused request meanwhile leaves the running load's flag alone.
    EXPECT_EQ(FailureOf(service->LoadScene("Order", kAdditive)), "Scene already loaded");

    // Pointers to the tasks let the loop below watch the originals. The labels are the test's own,
    // so "Preview" stands for the CustomizationPreview scene.
    const std::vector<std::pair<std::string, Async::Task<>*>> loads = {
        {"Main", &main}, {"Order", &order}, {"Preview", &preview}};
    std::vector<std::string> finished;
    for (int frame = 0; frame < 8 && finished.size() < 3; ++frame) {
        loop.RunFrame();
        for (const auto& [name, task] : loads)
            if (task->IsCompleted() && std::find(finished.begin(), finished.end(), name) == finished.end()) {
                finished.push_back(name);
                EXPECT_EQ(task->Status(), Async::TaskStatus::Succeeded) << name;
            }
        // After the first frame (frame is 0) at most one scene may be built, after the second at
        // most two. A scene not built yet reads as 0, because the map's operator adds a missing
        // entry with that value.
        EXPECT_LE(builds["Main"] + builds["Order"] + builds["CustomizationPreview"], frame + 1)
            << "at most one load per frame";
    }
    EXPECT_THAT(finished, ElementsAre("Main", "Order", "Preview"));
    EXPECT_THAT(announced, ElementsAre("Main", "Order", "CustomizationPreview"));
}

TEST_F(ScenesServiceTest, AnAdditiveSceneAlreadyRequestedIsRefusedAtOnce) {
    struct Case {
        Engine::LoadSceneMode first, second;
        bool secondRefused;
    };
    // The mode of the second request decides: additive is refused while the scene is only
    // requested, single is accepted whatever the first mode was.
    const Case cases[] = {
        {kAdditive, kAdditive, true},
        {kSingle, kAdditive, true},
        {kAdditive, kSingle, false},
        {kSingle, kSingle, false},
    };
    for (const auto& c : cases) {
        builds.clear();
        // A single load of Main throws out the Order scene left by the previous case, so each case
        // starts with Main alone.
        ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
        auto first = service->LoadScene("Order", c.first);
        auto second = service->LoadScene("Order", c.second);
        loop.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 10);
        const std::string label = std::to_string(int(c.first)) + "," + std::to_string(int(c.second));
        EXPECT_EQ(first.Status(), Async::TaskStatus::Succeeded) << label;
        EXPECT_EQ(FailureOf(second), c.secondRefused ? "Scene already loaded" : "no failure") << label;
        // Builds were cleared for this case, so a refused second request leaves one build and an
        // accepted one makes two.
        EXPECT_EQ(builds["Order"], c.secondRefused ? 1 : 2) << label;
        EXPECT_TRUE(service->IsLoaded("Order")) << label;
    }
}

TEST_F(ScenesServiceTest, ASingleLoadForgetsScenesThatLoadedWhileItWaited) {
    ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
    // The preview is still waiting when Order is requested. A list of replaced scenes drawn up at
    // the request would miss it, so it has to be drawn up when the single load gets its turn.
    auto preview = service->LoadScene("CustomizationPreview", kAdditive);
    auto order = service->LoadScene("Order", kSingle);
    loop.RunUntil([&] { return order.IsCompleted(); }, 10);
    EXPECT_EQ(preview.Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("CustomizationPreview"), nullptr);
    EXPECT_THAT(service->LoadedScenes(), ElementsAre("Order"));
}

TEST_F(ScenesServiceTest, AFailedLoadIsNotCountedAndFreesTheTurn) {
    ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
    // Broken is ahead in the queue, so the next load can complete only if the failure passes the
    // turn on.
    auto broken = service->LoadScene("Broken", kAdditive);
    auto next = service->LoadScene("Order", kAdditive);
    loop.RunUntil([&] { return next.IsCompleted(); }, 10);
    EXPECT_EQ(FailureOf(broken), "builder failed");
    EXPECT_EQ(next.Status(), Async::TaskStatus::Succeeded);
    EXPECT_FALSE(service->IsLoaded("Broken"));

    // A listener's exception ends up in the load's task. As the scene is announced before it is
    // counted, it stays uncounted.
    Engine::Delegate<void(Engine::Scene&)> throwing{
        [](Engine::Scene&) { throw std::runtime_error("listener failed"); }};
    service->SceneLoaded().AddListener(throwing);
    auto heard = LoadAndWait("CustomizationPreview", kAdditive);
    EXPECT_EQ(FailureOf(heard), "listener failed");
    EXPECT_FALSE(service->IsLoaded("CustomizationPreview"));
    // Removed before the next load, which would otherwise fail in the same way and say nothing
    // about the turn.
    service->SceneLoaded().RemoveListener(throwing);
    EXPECT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded)
        << "the turn is free again";
}

TEST_F(ScenesServiceTest, UnloadForgetsAtOnceAndCompletesWithTheEngine) {
    ASSERT_EQ(LoadAndWait("Main", kSingle).Status(), Async::TaskStatus::Succeeded);
    ASSERT_EQ(LoadAndWait("CustomizationPreview", kAdditive).Status(), Async::TaskStatus::Succeeded);

    // Order was not loaded, so the task is complete on return and the list is left as it was.
    auto never = service->UnloadScene("Order");
    EXPECT_EQ(never.Status(), Async::TaskStatus::Succeeded) << "nothing to unload";
    EXPECT_THAT(service->LoadedScenes(), ElementsAre("Main", "CustomizationPreview"));

    // Unloading has two stages: the service drops the scene from its list within the call, while
    // the engine scene and the task need the next frame.
    auto unload = service->UnloadScene("CustomizationPreview");
    EXPECT_FALSE(service->IsLoaded("CustomizationPreview"));
    EXPECT_FALSE(unload.IsCompleted());
    loop.RunFrame();
    EXPECT_EQ(unload.Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("CustomizationPreview"), nullptr);
}

TEST_F(ScenesServiceTest, DisposeEndsTheLoadsStillWaitingForTheirTurn) {
    auto main = service->LoadScene("Main", kSingle);
    auto order = service->LoadScene("Order", kAdditive);
    auto waiting = service->LoadScene("CustomizationPreview", kAdditive);
    loop.RunFrame();
    EXPECT_EQ(main.Status(), Async::TaskStatus::Succeeded);
    // After one frame Main is done, Order has its turn and the preview is still queued, so
    // disposal meets a load in each state.
    project.Dispose();
    loop.RunFrames(3);
    // The load that had its turn meets the disposed project container.
    EXPECT_THAT(FailureOf(order), ::testing::HasSubstr("disposed"));
    // A load that had not begun is canceled, not failed, and its builder does not run.
    EXPECT_EQ(waiting.Status(), Async::TaskStatus::Canceled);
    EXPECT_EQ(builds["CustomizationPreview"], 0);
}

}  // namespace
