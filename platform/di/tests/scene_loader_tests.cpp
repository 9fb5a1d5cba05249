/*
 * Loads and unloads scenes through a SceneLoader and checks the container that goes with each. The
 * fixture registers builders by name; each creates the scene's objects and adds an installer to
 * the scene's context. Objects, services, installers and callbacks write to one journal, which
 * pins the order from first binding to destruction. A load normally ends in a later frame, so the
 * tests have to run the loop before they look at its result.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/di.h"
#include "di/scene_loader.h"
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/virtual_loop.h"

namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// A scene object that takes the scene's parameter by injection.
class PetView : public Engine::Behaviour, public Di::IInjectable {
  public:
    explicit PetView(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
    // Falls back to "none" when the parameter is not bound, so the same view also works in a scene
    // loaded without extra bindings.
    void Inject(Di::Container& container) override {
        _journal->push_back("inject pet " + container.ValueOr<std::string>("MainScreenParamId", "none"));
    }
    // Public so that PetService can tell at its own start whether Awake has already run.
    bool awake = false;

  protected:
    void Awake() override {
        awake = true;
        _journal->push_back("pet awake");
    }
    void OnDestroy() override { _journal->push_back("pet destroyed"); }

  private:
    std::shared_ptr<Journal> _journal;
};

// A service of the scene container that needs the scene's objects ready when it starts.
class PetService : public Di::IInitializable, public Di::ITickable, public System::IDisposable {
  public:
    using Inject = Di::Args<Journal, PetView>;
    PetService(std::shared_ptr<Journal> journal, std::shared_ptr<PetView> pet)
        : _journal(std::move(journal)), _pet(std::move(pet)) {}
    // Records which came first. If services were initialized before the scene's objects woke, the
    // journal would hold "init too early".
    void Initialize() override {
        _journal->push_back(_pet->awake ? "init with awake pet" : "init too early");
    }
    void Tick() override { ++ticks; }
    void Dispose() override { _journal->push_back("dispose service"); }
    int ticks = 0;

  private:
    std::shared_ptr<Journal> _journal;
    std::shared_ptr<PetView> _pet;
};

// Brings an object made by the scene's builder into the scene's container, so that PetService can
// take it by injection.
class PetInstaller : public Di::Installer {
  public:
    PetInstaller(std::shared_ptr<Journal> journal, Engine::Ref<PetView> pet)
        : _journal(std::move(journal)), _pet(pet) {}
    void InstallBindings(Di::Container& container) override {
        _journal->push_back("installer");
        // Locks the reference only when bindings are made, and binds the existing object, so the
        // container does not create a second view.
        container.BindInstance(_pet.Lock());
        container.BindInterfacesAndSelfTo<PetService>().AsSingle();
    }

  private:
    std::shared_ptr<Journal> _journal;
    Engine::Ref<PetView> _pet;
};

class ThrowingInstaller : public Di::Installer {
  public:
    void InstallBindings(Di::Container&) override { throw std::runtime_error("installer failed"); }
};

class SceneLoaderTest : public ::testing::Test {
  protected:
    // The project must be composed before a test can resolve the loader from it. The scene
    // builders registered here run later, once for each load.
    void SetUp() override {
        project.AddBindings([this](Di::Container& c) {
            c.BindInstance(journal);
            c.Bind<Di::SceneLoader>().AsSingle();
        });
        project.Compose();
        loop.RunFrame();
        // Two names share one builder, so a test can have two scenes of the same content loaded
        // side by side and still tell them apart by name.
        for (const char* name : {"Main", "Order"})
            catalog.Add(name, [this](Engine::Scene& scene) {
                auto pet = Engine::GameObject::Create("Pet");
                Di::SceneContext::Of(scene).AddInstaller<PetInstaller>(journal,
                                                                       pet->AddComponent<PetView>(journal));
            });
        // Creates an object before the installer throws, so a failed load has something to clean
        // up.
        catalog.Add("Broken", [](Engine::Scene& scene) {
            Engine::GameObject::Create("Pet");
            Di::SceneContext::Of(scene).AddInstaller<ThrowingInstaller>();
        });
    }

    Di::SceneLoader& ProjectLoader() { return *project.Container().Resolve<Di::SceneLoader>(); }

    // Loads through `loader` and runs the frame in which the load ends.
    Async::Task<> Load(Di::SceneLoader& loader, const std::string& name, Engine::LoadSceneMode mode,
                       Di::LoadSceneRelationship relationship = Di::LoadSceneRelationship::None,
                       Di::SceneBindings extra = nullptr, Di::SceneBindings late = nullptr) {
        // The callbacks are moved into the loader. This helper suits only loads that are still
        // pending when the call returns; one that fails at once would trip the next check.
        auto load = loader.LoadSceneAsync(name, mode, std::move(extra), relationship, std::move(late));
        EXPECT_FALSE(load.IsCompleted()) << "a load ends in a later frame";
        loop.RunFrame();
        return load;
    }

    // Gives null both when no scene of that name is loaded and when the scene has no context, so a
    // caller that dereferences the result must first know that the load succeeded.
    static std::shared_ptr<Di::Container> ContainerOf(const std::string& scene) {
        auto* loaded = Engine::SceneManager::GetSceneByName(scene);
        auto* context = loaded ? Di::SceneContext::Find(*loaded) : nullptr;
        return context ? context->ContainerPtr() : nullptr;
    }

    // The registry takes the loop's address, so the loop is declared first. The project comes last
    // and is destroyed before the journal, catalog and loop.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::SceneCatalog catalog;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Di::Context project{"Project"};
};

TEST_F(SceneLoaderTest, LoadRunsBindingsInstallersInjectionAndInitialisationInOrder) {
    auto load = Load(
        ProjectLoader(), "Main", Engine::LoadSceneMode::Single, Di::LoadSceneRelationship::None,
        [this](Di::Container& c) {
            journal->push_back("extra");
            c.Bind<std::string>().WithId("MainScreenParamId").FromValue("MainAssistantScreen");
        },
        [this](Di::Container& c) {
            // The installer has run by now, so PetView is bound in this very container and the
            // entry reads "late sees pet".
            journal->push_back(c.HasLocalBinding<PetView>() ? "late sees pet" : "late");
        });
    ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded);
    // Injection comes before Awake, so an object can use its parameters when it wakes. Services
    // are initialized last, when the pet is ready.
    EXPECT_THAT(*journal, ElementsAre("extra", "installer", "late sees pet", "inject pet MainAssistantScreen",
                                      "pet awake", "init with awake pet"));

    auto scene = ContainerOf("Main");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Parent(), &project.Container());
    EXPECT_TRUE(scene->HasLocalBinding<PetService>());
    EXPECT_FALSE(project.Container().HasBinding<PetService>());
    // The builder creates the pet before it asks for the context, so being first among the roots
    // is not just a matter of creation order.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Main")->GetRootGameObjects().front()->Name(),
              "SceneContext")
        << "the context is the scene's first root";

    loop.RunFrames(2);
    // Exactly the two frames just run: the frame in which the load ended gave no tick.
    EXPECT_EQ(scene->Resolve<PetService>()->ticks, 2) << "the scene's tick manager runs";
}

// Loads "Order" once for each case and compares the parent of its container. Loads are additive so
// that "Main", and with it the second loader, stays in place.
TEST_F(SceneLoaderTest, RelationshipPicksTheParentRelativeToTheLoadingContainer) {
    ASSERT_EQ(Load(ProjectLoader(), "Main", Engine::LoadSceneMode::Single).Status(),
              Async::TaskStatus::Succeeded);
    auto main = ContainerOf("Main");
    auto& mainLoader = *main->Resolve<Di::SceneLoader>();
    ASSERT_NE(&mainLoader, &ProjectLoader()) << "each scene container has its own loader";

    struct Case {
        const char* from;
        Di::LoadSceneRelationship relationship;
        Di::Container* parent;
    };
    // None gives the project even when loading from "main". Child gives the container the loader
    // came from. Sibling gives that container's parent, which for "main" is the project.
    const Case cases[] = {
        {"project", Di::LoadSceneRelationship::None, &project.Container()},
        {"project", Di::LoadSceneRelationship::Child, &project.Container()},
        {"main", Di::LoadSceneRelationship::None, &project.Container()},
        {"main", Di::LoadSceneRelationship::Child, main.get()},
        {"main", Di::LoadSceneRelationship::Sibling, &project.Container()},
    };
    for (const auto& c : cases) {
        Di::SceneLoader& loader = std::string(c.from) == "main" ? mainLoader : ProjectLoader();
        auto load = Load(loader, "Order", Engine::LoadSceneMode::Additive, c.relationship);
        ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded) << c.from;
        EXPECT_EQ(ContainerOf("Order")->Parent(), c.parent)
            << c.from << " " << static_cast<int>(c.relationship);
        // Frees the name before the next round, so ContainerOf("Order") cannot find the scene of
        // an earlier case.
        auto unload = Engine::SceneManager::UnloadSceneAsync("Order");
        loop.RunFrame();
        ASSERT_EQ(unload->Status(), Async::TaskStatus::Succeeded);
    }

    // The project's container has no parent, so it can have no sibling. The load has already
    // failed when the call returns, with no frame run, which is why this does not go through Load.
    auto sibling = ProjectLoader().LoadSceneAsync("Order", Engine::LoadSceneMode::Additive, nullptr,
                                                  Di::LoadSceneRelationship::Sibling);
    EXPECT_EQ(sibling.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(sibling.GetResult(), Di::DiException);
}

// Follows an explicit unload first, then the implicit one caused by a single-mode load.
TEST_F(SceneLoaderTest, UnloadingDisposesTheContainerBeforeTheObjectsGo) {
    ASSERT_EQ(Load(ProjectLoader(), "Main", Engine::LoadSceneMode::Single).Status(),
              Async::TaskStatus::Succeeded);
    auto main = ContainerOf("Main");
    // Keeps the service alive past its container so that its tick count can still be read.
    auto service = main->Resolve<PetService>();
    journal->clear();

    // Unloading the only scene fails; give it company first.
    ASSERT_EQ(Load(ProjectLoader(), "Order", Engine::LoadSceneMode::Additive).Status(),
              Async::TaskStatus::Succeeded);
    // Removes what loading "Order" wrote, leaving only the entries of the unload.
    journal->clear();
    auto unload = Engine::SceneManager::UnloadSceneAsync("Main");
    ASSERT_TRUE(unload.has_value());
    loop.RunFrame();
    EXPECT_EQ(unload->Status(), Async::TaskStatus::Succeeded);
    EXPECT_TRUE(main->IsDisposed());
    EXPECT_EQ(ContainerOf("Main"), nullptr);
    // Taken after the unload frame, so the comparison covers only frames in which the scene is
    // already gone.
    int ticks = service->ticks;
    loop.RunFrames(2);
    EXPECT_EQ(service->ticks, ticks) << "no ticks after unload";
    // "Order" has a PetService of its own that writes the same text, so a count of one also shows
    // that the other scene was left alone.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "dispose service"), 1);
    auto disposed = std::find(journal->begin(), journal->end(), "dispose service");
    auto destroyed = std::find(journal->begin(), journal->end(), "pet destroyed");
    EXPECT_LT(disposed, destroyed);

    // A single-mode load of another scene takes the replaced scene's container down too.
    auto order = ContainerOf("Order");
    ASSERT_EQ(Load(ProjectLoader(), "Main", Engine::LoadSceneMode::Single).Status(),
              Async::TaskStatus::Succeeded);
    EXPECT_TRUE(order->IsDisposed());
    EXPECT_FALSE(ContainerOf("Main")->IsDisposed());
}

// Covers a failure while bindings are made and one after the scene's objects are awake. "Main"
// stays loaded throughout, so the failing scenes are never the only one.
TEST_F(SceneLoaderTest, FailingInstallerOrInitialisationLeavesNoSceneOrContainer) {
    ASSERT_EQ(Load(ProjectLoader(), "Main", Engine::LoadSceneMode::Single).Status(),
              Async::TaskStatus::Succeeded);
    auto broken = Load(ProjectLoader(), "Broken", Engine::LoadSceneMode::Additive);
    EXPECT_THROW(broken.GetResult(), std::runtime_error);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Broken"), nullptr);

    journal->clear();
    auto failing = Load(
        ProjectLoader(), "Order", Engine::LoadSceneMode::Additive, Di::LoadSceneRelationship::None, nullptr,
        [](Di::Container& c) {
            // NonLazy makes the container call the factory at start instead of on first use, so
            // the exception strikes during the load itself, after the installers are done.
            c.Bind<int>()
                .FromMethod([]() -> std::shared_ptr<int> { throw std::runtime_error("initialise failed"); })
                .NonLazy();
        });
    EXPECT_THROW(failing.GetResult(), std::runtime_error);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Order"), nullptr);
    // The pet was injected and awake and the service already built when the factory threw. No
    // "init" entry follows; the service is disposed and then the pet destroyed, in the same order
    // as in a normal unload.
    EXPECT_THAT(*journal,
                ElementsAre("installer", "inject pet none", "pet awake", "dispose service", "pet destroyed"));
}

}  // namespace
