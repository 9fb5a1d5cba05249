/*
 * Checks how a container and a context create, start and tear down the objects bound in them.
 * Services write each hook into one shared journal, and the tests compare the whole list, so a
 * missing, extra or misplaced call fails. The first tests drive a bare container by hand: bind,
 * then Initialize, then Dispose. The context tests compose a project through an installer and step
 * a virtual loop frame by frame to count ticks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "di/di.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"

namespace {

// One instance is bound in the container and shared by the services, so the order of its entries
// is the order in which the hooks ran across them.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

// No test binds this type, so a service without a real dependency can be built only because the
// dependency is declared optional.
struct NoDependency {};

// A service that writes each hook into the journal; `Dep` is built first.
template <Di::FixedString Name, class Dep = NoDependency>
struct Service : Di::IInitializable, System::IDisposable, Di::ILateDisposable {
    using Inject = Di::Args<Journal, Di::Optional<Dep>>;
    // The dependency pointer is unnamed and dropped: it only forces the other object to be built
    // first and does not keep it alive. The body needs `this->journal` because the parameter of
    // the same name is empty after the move.
    Service(std::shared_ptr<Journal> journal, std::shared_ptr<Dep>) : journal(std::move(journal)) {
        this->journal->Add(std::string("new ") + Name.value);
    }
    void Initialize() override { journal->Add(std::string("init ") + Name.value); }
    void Dispose() override { journal->Add(std::string("dispose ") + Name.value); }
    void LateDispose() override { journal->Add(std::string("late ") + Name.value); }
    std::shared_ptr<Journal> journal;
};

using C = Service<"C">;
using A = Service<"A", C>;
using B = Service<"B">;

struct ThrowsOnDispose : System::IDisposable {
    void Dispose() override { throw std::runtime_error("dispose failed"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<Di::Container> root = Di::Container::Create();
    // Every Service takes the journal by injection, so it has to be bound before a test resolves
    // or initializes one.
    void SetUp() override { root->BindInstance(journal); }
};

// Tells binding order from creation order. A is bound first but needs C, so creation runs C, A, B
// while Initialize follows the bindings A, B, C. Dispose reverses creation: B, A, C. The late
// hooks repeat that order, and start only after the last Dispose.
TEST_F(LifecycleTest, InitializeInBindingOrderDisposeInReverseCreationOrder) {
    root->Bind<A>().AsSingle();  // builds C first
    root->Bind<B>().AsSingle();
    root->Bind<C>().AsSingle();
    root->Initialize();
    EXPECT_EQ(journal->entries,
              (std::vector<std::string>{"new C", "new A", "new B", "init A", "init B", "init C"}));

    // Drops the start-up entries so that the next comparison covers teardown alone.
    journal->entries.clear();
    root->Dispose();
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"dispose B", "dispose A", "dispose C", "late B",
                                                          "late A", "late C"}));
}

// Has no hooks, so nothing makes the container build it at start. The counter is static and
// outlives a test, which is why the test resets it first.
struct Plain {
    static inline int created = 0;
    Plain() { ++created; }
};

// B has hooks and is built by Initialize. Plain has none and is not resolved, so its count stays
// 0. C has hooks but is transient, so no "new C" appears. A second Initialize on the same
// container throws.
TEST_F(LifecycleTest, ObjectsWithHooksAreCreatedAtStartOthersOnFirstUse) {
    Plain::created = 0;
    root->Bind<B>().AsSingle();
    root->Bind<Plain>().AsSingle();
    root->Bind<C>().AsTransient();  // transient objects belong to whoever resolves them
    root->Initialize();
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"new B", "init B"}));
    EXPECT_EQ(Plain::created, 0);
    EXPECT_THROW(root->Initialize(), Di::DiException);
}

// The scene finishes both phases, "dispose C" and "late C", before the root's B gets its first
// hook. ThrowsOnDispose is bound after B and so comes before it in reverse order; B's two entries
// therefore show that teardown went on past the exception.
TEST_F(LifecycleTest, ChildrenAreTornDownFirstAndFailuresDoNotStopTeardown) {
    root->Bind<B>().AsSingle();
    root->Bind<ThrowsOnDispose>().AsSingle();
    root->Initialize();
    auto scene = root->CreateSubContainer();
    scene->Bind<C>().AsSingle();
    scene->Initialize();
    // Built by hand with no dependency. Its constructor writes "new A" at once, so the journal is
    // cleared after this line, not before.
    auto given = std::make_shared<A>(journal, nullptr);
    scene->Bind<A>().WithId("given").FromInstance(given);  // not owned: never disposed
    journal->entries.clear();

    // Has to exist before Dispose, since the exception is expected in the log and not at the
    // caller.
    Engine::LogCapture log;
    root->Dispose();
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"dispose C", "late C", "dispose B", "late B"}));
    // Either log type will do: the test pins that the message is reported, not its severity.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "dispose failed") ||
                log.Contains(Engine::LogType::Error, "dispose failed"));
}

// ---- contexts and restart

struct AppBootstrappedSignal {};

// Subscribes on construction and unsubscribes on teardown, as app services do.
struct EntryPoint : System::IDisposable, Di::ITickable {
    using Inject = Di::Args<Di::SignalBus, Journal>;
    // The bus is given a plain `this`, which does not keep the entry point alive. Dispose must
    // therefore unsubscribe with the same object and method pair.
    EntryPoint(std::shared_ptr<Di::SignalBus> bus, std::shared_ptr<Journal> journal)
        : _signalBus(std::move(bus)), _journal(std::move(journal)) {
        _signalBus->Subscribe<AppBootstrappedSignal>(this, &EntryPoint::OnBootstrapped);
    }
    void OnBootstrapped() { _journal->Add("bootstrapped " + std::to_string(generation)); }
    void Tick() override { ++ticks; }
    void Dispose() override {
        _signalBus->Unsubscribe<AppBootstrappedSignal>(this, &EntryPoint::OnBootstrapped);
    }
    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Journal> _journal;
    // Set by the test after resolving, not injected from the "generation" binding. A signal fired
    // before that would be written as "bootstrapped 0".
    int generation = 0;
    int ticks = 0;
};

// Holds what one composition needs from outside: the journal, which outlives the project, and a
// number bound as an int under the id "generation", by which a test can tell one composition from
// the next.
class ProjectInstaller : public Di::Installer {
  public:
    ProjectInstaller(std::shared_ptr<Journal> journal, int generation)
        : _journal(std::move(journal)), _generation(generation) {}
    void InstallBindings(Di::Container& container) override {
        container.Install<Di::SignalBusInstaller>();
        container.DeclareSignal<AppBootstrappedSignal>();
        container.BindInstance(_journal);
        container.Bind<EntryPoint>().AsSingle();
        container.Bind<int>().WithId("generation").FromValue(_generation);
    }

  private:
    std::shared_ptr<Journal> _journal;
    int _generation;
};

// Composes the project twice on one loop and one journal. The first round must stop ticking and
// leave no object behind, and the second must start afresh.
TEST(ContextTest, ProjectCanBeTornDownAndComposedAgain) {
    Engine::Testing::VirtualLoop loop;
    auto journal = std::make_shared<Journal>();
    // Weak pointers, so that watching the first round's objects does not keep them alive.
    std::weak_ptr<EntryPoint> firstEntry;
    std::weak_ptr<Di::SignalBus> firstBus;
    {
        Di::Context project("Project");
        project.AddInstaller<ProjectInstaller>(journal, 1).Compose();
        auto entry = project.Container().Resolve<EntryPoint>();
        entry->generation = 1;
        firstEntry = entry;
        firstBus = project.Container().Resolve<Di::SignalBus>();
        loop.RunFrames(2);
        EXPECT_EQ(entry->ticks, 2);
        project.Container().Resolve<Di::SignalBus>()->Fire<AppBootstrappedSignal>();
        project.Dispose();
        loop.RunFrames(2);
        // The local `entry` still owns the object here, so its counter can be read after teardown.
        // It stays at 2 although two more frames ran.
        EXPECT_EQ(entry->ticks, 2) << "no ticks after teardown";
    }
    // The block has ended, so the local pointer and the context are gone. An owner left elsewhere,
    // such as a cycle between the bus and its subscriber, would make these checks fail.
    EXPECT_TRUE(firstEntry.expired());
    EXPECT_TRUE(firstBus.expired());

    Di::Context project("Project");
    project.AddInstaller<ProjectInstaller>(journal, 2).Compose();
    auto entry = project.Container().Resolve<EntryPoint>();
    entry->generation = 2;
    loop.RunFrame();
    EXPECT_EQ(entry->ticks, 1);
    project.Container().Resolve<Di::SignalBus>()->Fire<AppBootstrappedSignal>();
    // Each Fire adds exactly one entry. A subscriber left over from the first round and reached by
    // the second Fire would add another.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"bootstrapped 1", "bootstrapped 2"}));
    EXPECT_EQ(*project.Container().ResolveId<int>("generation"), 2);
}

// Follows one Compose through its stages: extra bindings, installers, late bindings, then creation
// and Initialize. The scene is a child of the project but keeps its own bindings and tick manager.
TEST(ContextTest, SceneRunsExtraBindingsInstallersAndLateBindingsInItsOwnContainer) {
    Engine::Testing::VirtualLoop loop;
    auto journal = std::make_shared<Journal>();
    Di::Context project("Project");
    project.AddInstaller<ProjectInstaller>(journal, 1).Compose();

    struct SceneInstaller : Di::Installer {
        explicit SceneInstaller(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
        void InstallBindings(Di::Container& c) override {
            // Resolves while bindings are still being made, so the string must already be bound by
            // the AddBindings callback.
            journal->Add("installer sees " + *c.ResolveId<std::string>("MainScreenParamId"));
            // B needs a Journal that the scene does not bind itself; it comes from the parent,
            // where ProjectInstaller bound it.
            c.Bind<B>().AsSingle();
        }
        std::shared_ptr<Journal> journal;
    };
    Di::Context scene("Main", project.ContainerPtr());
    scene
        .AddBindings([](Di::Container& c) {
            c.Bind<std::string>().WithId("MainScreenParamId").FromValue("MainAssistantScreen");
        })
        .AddInstaller<SceneInstaller>(journal)
        .AddLateBindings([&](Di::Container& c) {
            // Capturing by reference works because the callback runs inside Compose, while the
            // test's locals are alive.
            journal->Add(c.HasLocalBinding<B>() ? "late sees B" : "late misses B");
        });
    scene.Compose();
    // "new B" comes after "late sees B": binding a service does not build it, so late bindings run
    // before any service of the scene exists.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"installer sees MainAssistantScreen", "late sees B",
                                                          "new B", "init B"}));
    EXPECT_FALSE(project.Container().HasBinding<std::string>("MainScreenParamId"));
    EXPECT_NE(scene.TickManager(), project.TickManager());

    journal->entries.clear();
    project.Dispose();  // takes the scene down first
    // EntryPoint is torn down too, but its Dispose writes nothing, so only B's hooks show up.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"dispose B", "late B"}));
    EXPECT_TRUE(scene.Container().IsDisposed());
}

}  // namespace
