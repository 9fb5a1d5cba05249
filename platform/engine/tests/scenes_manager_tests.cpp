/*
 * Drives SceneManager through loads and unloads and checks which scenes remain and in which order
 * their objects' hooks ran. A request only starts a task, and the work ends in a later frame, so
 * the tests make the request, run one Frame() and then look at the outcome. Catalogue builders
 * give each scene a recording root whose hooks go into a journal. Taking the journal empties it,
 * so tests also take it just to drop the entries of their setup.
 */
#include <gmock/gmock.h>

#include "async/task.h"
#include "async/testing/failure_of.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Names come in the registry's order, which is the order of loading in these tests. The "Default"
// scene is listed too when it exists.
std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (Scene* scene : SceneRegistry::RequireCurrent().Scenes()) names.push_back(scene->Name());
    return names;
}

using Async::Testing::FailureOf;

class SceneManagerTest : public LoopTest {
  protected:
    // The journal without the per-frame hooks.
    Journal TakeLifecycle() {
        Journal kept;
        // The first suffix catches every hook whose name ends in Update; the second drops Start.
        // What remains is waking, enabling, disabling and destroying.
        for (auto& entry : Take())
            if (!entry.ends_with("Update") && !entry.ends_with(".Start")) kept.push_back(entry);
        return kept;
    }

    void SetUp() override {
        Frame();
        // Each scene has one root named after it that writes its hooks into the journal.
        for (const char* name : {"Main", "Preview", "Order"})
            catalog.Add(name, [this, name](Scene&) {
                // The builder runs long after this loop has ended. It holds the name by value, and
                // that pointer leads to a string literal, so it stays valid. The count shows
                // whether a load really built the scene again.
                ++builds[name];
                Record(Make(std::string(name) + " root"), name);
            });
    }

    // Runs the load to its end and checks it took exactly one further frame.
    void Load(const std::string& name, LoadSceneMode mode, SceneLoadSteps steps = {}) {
        auto load = SceneManager::LoadSceneAsync(name, mode, std::move(steps));
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_FALSE(load.IsCompleted()) << "a load ends in a later frame";
        Frame();
        ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded) << FailureOf(load);
    }

    // The tests never pass this to SceneManager. It is the current catalogue while the fixture
    // lives, as the last test checks.
    SceneCatalog catalog;
    std::map<std::string, int> builds;
};

TEST_F(SceneManagerTest, SingleReplacesEveryOtherSceneAndAdditiveAdds) {
    Load("Main", LoadSceneMode::Single);
    EXPECT_THAT(SceneNames(), ElementsAre("Main"));
    EXPECT_EQ(&SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Main"));
    EXPECT_TRUE(SceneManager::GetSceneByName("Main")->IsLoaded());
    EXPECT_THAT(TakeLifecycle(), ElementsAre("Main.Awake", "Main.OnEnable"));

    Load("Preview", LoadSceneMode::Additive);
    EXPECT_THAT(SceneNames(), ElementsAre("Main", "Preview"));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    Take();

    Load("Order", LoadSceneMode::Single);
    EXPECT_THAT(SceneNames(), ElementsAre("Order"));
    // The old scenes are taken down in the order they were loaded, each one completely, before any
    // object of the new scene wakes.
    EXPECT_THAT(TakeLifecycle(), ElementsAre("Main.OnDisable", "Main.OnDestroy", "Preview.OnDisable",
                                             "Preview.OnDestroy", "Order.Awake", "Order.OnEnable"));
}

TEST_F(SceneManagerTest, SingleModeReloadsALoadedSceneAndAdditiveRefusesIt) {
    Load("Main", LoadSceneMode::Single);
    // This handle outlives the object it refers to: after the reload it tests false, although the
    // new scene has a root of the same name.
    auto firstRoot = SceneManager::GetSceneByName("Main")->GetRootGameObjects().at(0);
    Take();

    Load("Main", LoadSceneMode::Single);
    EXPECT_EQ(builds["Main"], 2);
    EXPECT_FALSE(firstRoot) << "the old scene's objects are destroyed";
    EXPECT_THAT(SceneNames(), ElementsAre("Main"));
    EXPECT_THAT(TakeLifecycle(),
                ElementsAre("Main.OnDisable", "Main.OnDestroy", "Main.Awake", "Main.OnEnable"));

    // The refusal arrives as a faulted task, not as an exception from the call. The builder must
    // not have run for it, so the count stays at 2.
    auto twice = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(twice.Status(), Async::TaskStatus::Faulted);
    EXPECT_EQ(FailureOf(twice), "The scene 'Main' is already loaded.");
    EXPECT_EQ(builds["Main"], 2);
    EXPECT_THAT(SceneNames(), ElementsAre("Main"));
}

TEST_F(SceneManagerTest, StepsRunAroundTheBuilderBeforeAndAfterTheObjectsWake) {
    SceneLoadSteps steps;
    // The root counts place the steps around the builder: prepare sees 0 roots, built sees 1 while
    // the scene is not yet loaded.
    steps.prepare = [this](Scene& s) { journal.push_back("prepare " + std::to_string(s.RootCount())); };
    steps.built = [this](Scene& s) {
        journal.push_back("built " + std::to_string(s.RootCount()) + (s.IsLoaded() ? " loaded" : " pending"));
    };
    steps.inject = [this](Component& c) {
        // Injection comes before Awake, so a component can use what it was given there. The cast
        // passes over components that are not recorders.
        if (auto* recorder = dynamic_cast<Recorder*>(&c)) journal.push_back("inject " + recorder->Label());
    };
    steps.loaded = [this](Scene& s) {
        // This runs last, after OnEnable, when the scene already counts as loaded.
        journal.push_back(std::string("loaded ") + (s.IsLoaded() ? "yes" : "no"));
    };
    Load("Main", LoadSceneMode::Single, steps);
    EXPECT_THAT(TakeLifecycle(), ElementsAre("prepare 0", "built 1 pending", "inject Main", "Main.Awake",
                                             "Main.OnEnable", "loaded yes"));
}

TEST_F(SceneManagerTest, AFailedLoadLeavesNoSceneBehind) {
    Load("Main", LoadSceneMode::Single);
    // The builder throws with an object already made, so the failed load has a half-filled scene
    // to clear away.
    catalog.Add("Broken", [this](Scene&) {
        Make("half built");
        throw System::InvalidOperationException("builder failed");
    });
    struct Case {
        std::string name;
        SceneLoadSteps steps;
        std::string failure;
    };
    SceneLoadSteps failingInitialise;
    failingInitialise.loaded = [](Scene&) { throw System::InvalidOperationException("initialise failed"); };
    SceneLoadSteps failingInject;
    failingInject.inject = [](Component&) { throw System::InvalidOperationException("inject failed"); };
    // The cases fail at ever later stages: at the lookup, in the builder, during injection, and
    // after the objects have woken. The outcome has to be the same each time.
    const Case cases[] = {
        {"Unknown", {}, "The scene 'Unknown' is not in the scene catalogue."},
        {"Broken", {}, "builder failed"},
        {"Order", failingInject, "inject failed"},
        {"Preview", failingInitialise, "initialise failed"},
    };
    for (const auto& c : cases) {
        auto load = SceneManager::LoadSceneAsync(c.name, LoadSceneMode::Additive, c.steps);
        Frame();
        EXPECT_EQ(FailureOf(load), c.failure) << c.name;
        // Being back to "Main" alone is also what lets the next case start from the same state.
        EXPECT_THAT(SceneNames(), ElementsAre("Main")) << c.name;
    }

    // A single-mode load that fails after replacing the scenes leaves an empty active scene.
    auto single = SceneManager::LoadSceneAsync("Preview", LoadSceneMode::Single, failingInitialise);
    Frame();
    EXPECT_EQ(FailureOf(single), "initialise failed");
    // "Main" was already gone when the step failed and is not brought back.
    EXPECT_THAT(SceneNames(), ElementsAre("Default"));
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsInALaterFrame) {
    // A scene that is not loaded gives an empty optional, so there is no task to wait for.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Preview").has_value()) << "nothing to unload";

    Load("Main", LoadSceneMode::Single);
    Load("Preview", LoadSceneMode::Additive);
    Take();
    auto unload = SceneManager::UnloadSceneAsync("Preview");
    ASSERT_TRUE(unload.has_value());
    EXPECT_FALSE(unload->IsCompleted());
    // Until the next frame the scene can still be found.
    EXPECT_NE(SceneManager::GetSceneByName("Preview"), nullptr);
    Frame();
    EXPECT_EQ(unload->Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(SceneManager::GetSceneByName("Preview"), nullptr);
    EXPECT_THAT(TakeLifecycle(), ElementsAre("Preview.OnDisable", "Preview.OnDestroy"));

    auto last = SceneManager::UnloadSceneAsync("Main");
    Frame();
    // Some scene has to remain. This refusal does come through the task, since the scene exists,
    // and "Main" stays loaded.
    EXPECT_THAT(FailureOf(*last), HasSubstr("last scene"));
    EXPECT_THAT(SceneNames(), ElementsAre("Main"));
}

TEST_F(SceneManagerTest, CatalogueRefusesBadEntries) {
    EXPECT_THROW(catalog.Add("Main", [](Scene&) {}), System::ArgumentException);
    EXPECT_THROW(catalog.Add("", [](Scene&) {}), System::ArgumentException);
    EXPECT_THROW(catalog.Add("Empty", nullptr), System::ArgumentException);
    // The names come out sorted, not in the order they were added, and the refused entries have
    // left nothing behind.
    EXPECT_THAT(catalog.Names(), ElementsAre("Main", "Order", "Preview"));
    EXPECT_EQ(&SceneCatalog::RequireCurrent(), &catalog);
}

}  // namespace
