/*
 * Checks the container's contract through small fake types: which binding wins, how long objects
 * live, how ids form keys, how constructors and Inject hooks are filled, and what the errors say.
 * The tests share a fixture with a fresh root container, and many build child containers under it.
 * Foo counts its constructions in a static member, which lets a test tell a reused object from a
 * new one. Error texts are compared through ResolveError, which turns an expected exception into
 * its message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "di/container.h"

namespace {

using Di::Container;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The message of the ResolveException that `action` throws.
std::string ResolveError(const std::function<void()>& action) {
    // Only ResolveException is caught; another exception type propagates and fails the calling
    // test by itself.
    try {
        action();
    } catch (const Di::ResolveException& e) {
        return e.what();
    }
    // Records a failure but does not stop the test, so the caller's matcher still runs, on an
    // empty text.
    ADD_FAILURE() << "no Di::ResolveException";
    return {};
}

struct IFoo {
    virtual ~IFoo() = default;
    virtual std::string Name() const = 0;
};
struct IBar {
    virtual ~IBar() = default;
    virtual int Number() const = 0;
};

// Two bases, so contract pointers differ from the object's address.
struct Foo : IFoo, IBar {
    using Interfaces = Di::Interfaces<IFoo, IBar>;
    // Static, so the count survives from one test to the next unless it is reset; SetUp does that.
    static inline int created = 0;
    Foo() { ++created; }
    std::string Name() const override { return "Foo"; }
    int Number() const override { return 7; }
};

struct OtherFoo : IFoo {
    std::string Name() const override { return "OtherFoo"; }
};

// A factory class, itself built with injection.
struct FooFactory {
    using Inject = Di::Args<>;
    // Makes a Foo, so objects that come from the factory show up in Foo::created as well.
    std::shared_ptr<IFoo> Create() { return std::make_shared<Foo>(); }
};

struct Navigator {
    std::string name;
};

class ContainerTest : public ::testing::Test {
  protected:
    void SetUp() override { Foo::created = 0; }
    void TearDown() override { root->Dispose(); }  // also breaks cycles through injected containers
    std::shared_ptr<Container> root = Container::Create();
};

TEST_F(ContainerTest, NearestBindingWinsAndParentsStayUntouched) {
    root->Bind<IFoo>().To<Foo>().AsSingle();
    auto scene = root->CreateSubContainer();
    // The chain is root > scene > screen, and screen binds nothing itself, so its answers come
    // from above.
    auto screen = scene->CreateSubContainer();
    EXPECT_EQ(screen->Resolve<IFoo>()->Name(), "Foo");  // from the root

    scene->Bind<IFoo>().To<OtherFoo>().AsSingle();
    // The same screen gave Foo a moment ago: an earlier resolve does not pin the answer, and a
    // closer binding added later takes over.
    EXPECT_EQ(screen->Resolve<IFoo>()->Name(), "OtherFoo");
    EXPECT_EQ(scene->Resolve<IFoo>()->Name(), "OtherFoo");
    EXPECT_EQ(root->Resolve<IFoo>()->Name(), "Foo");
    // The binding in scene used IFoo as its key; OtherFoo was only the target, and nothing was
    // bound in root.
    EXPECT_FALSE(root->HasLocalBinding<OtherFoo>());

    // All bindings of a key, nearest first.
    auto all = screen->ResolveAll<IFoo>();
    // An ASSERT, because the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "OtherFoo");
    EXPECT_EQ(all[1]->Name(), "Foo");
}

TEST_F(ContainerTest, EachBindingKindResolvesAsDeclared) {
    // Making this object raises Foo::created to 1, hence the reset that follows; the container
    // itself should build nothing for FromInstance.
    auto given = std::make_shared<Foo>();
    Foo::created = 0;
    // Only one case touches this counter, so a value of 1 after the loop means that two resolves
    // ran the AsSingle method once.
    int made = 0;
    struct Case {
        const char* name;
        std::function<void(Container&)> bind;
        bool sameObjectTwice;
        int createdByContainer;  // Foo objects made by two resolves
    };
    const Case cases[] = {
        {"To AsSingle", [](Container& c) { c.Bind<IFoo>().To<Foo>().AsSingle(); }, true, 1},
        {"To AsTransient", [](Container& c) { c.Bind<IFoo>().To<Foo>().AsTransient(); }, false, 2},
        {"To default scope", [](Container& c) { c.Bind<IFoo>().To<Foo>(); }, false, 2},
        {"BindInterfacesTo", [](Container& c) { c.BindInterfacesTo<Foo>().AsSingle(); }, true, 1},
        {"FromInstance", [&](Container& c) { c.Bind<IFoo>().FromInstance(given); }, true, 0},
        {"FromMethod AsSingle",
         [&](Container& c) {
             c.Bind<IFoo>()
                 .FromMethod([&] {
                     ++made;
                     // Returns an OtherFoo, which Foo::created does not count, so this case
                     // expects 0 there and relies on the made counter instead.
                     return std::make_shared<OtherFoo>();
                 })
                 .AsSingle();
         },
         true, 0},
        {"FromMethod with container",
         [&](Container& c) {
             // No scope is given, so the method runs for each resolve: two resolves, two Foo
             // objects.
             c.Bind<IFoo>().FromMethod([](Container& owner) { return owner.Instantiate<Foo>(); });
         },
         false, 2},
        {"FromFactory AsSingle", [](Container& c) { c.Bind<IFoo>().FromFactory<FooFactory>().AsSingle(); },
         true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Foo::created = 0;
        // A new container per case keeps the IFoo bindings apart; in a shared one the second case
        // would already be ambiguous.
        auto container = Container::Create();
        c.bind(*container);
        auto first = container->Resolve<IFoo>();
        auto second = container->Resolve<IFoo>();
        // Without this check two null results would compare equal and pass as the same object.
        ASSERT_TRUE(first);
        EXPECT_EQ(first == second, c.sameObjectTwice);
        EXPECT_EQ(Foo::created, c.createdByContainer);
    }
    EXPECT_EQ(made, 1);
}

TEST_F(ContainerTest, OneStatementSharesItsObjectAcrossContracts) {
    root->BindInterfacesAndSelfTo<Foo>().AsSingle();
    auto foo = root->Resolve<Foo>();
    // The concrete pointer is cast to each contract before comparing, since the IFoo and IBar
    // parts of one Foo lie at different addresses.
    EXPECT_EQ(root->Resolve<IFoo>().get(), static_cast<IFoo*>(foo.get()));
    EXPECT_EQ(root->Resolve<IBar>().get(), static_cast<IBar*>(foo.get()));
    EXPECT_EQ(root->Resolve<IBar>()->Number(), 7);
    // Foo, IFoo and IBar were all resolved, yet one statement with AsSingle built a single object.
    EXPECT_EQ(Foo::created, 1);

    // A second statement of the same class is a second object.
    root->Bind<IFoo, IBar>().To<Foo>().WithId("other").AsSingle();
    // Casting back to Foo undoes the differing base addresses, so the results of both contracts
    // can be compared directly.
    auto otherFoo = dynamic_cast<Foo*>(root->ResolveId<IFoo>("other").get());
    ASSERT_TRUE(otherFoo);
    EXPECT_NE(otherFoo, foo.get());
    EXPECT_EQ(dynamic_cast<Foo*>(root->ResolveId<IBar>("other").get()), otherFoo);
    EXPECT_EQ(Foo::created, 2);
}

TEST_F(ContainerTest, IdsSeparateKeysAndNullInstancesAreBindings) {
    root->Bind<Navigator>().WithId("RootScreensNavigator").FromValue(Navigator{"screens"});
    root->Bind<Navigator>().WithId("RootModalsNavigator").FromValue(Navigator{"modals"});
    // Binds a null on purpose: the key exists, although its value is empty.
    root->Bind<IFoo>().FromInstance(nullptr);

    EXPECT_EQ(root->ResolveId<Navigator>("RootScreensNavigator")->name, "screens");
    EXPECT_EQ(root->ResolveId<Navigator>("RootModalsNavigator")->name, "modals");
    // Both navigators carry an id, so the plain key stays unbound: HasBinding is false, TryResolve
    // gives null and Resolve throws.
    EXPECT_FALSE(root->HasBinding<Navigator>());
    EXPECT_EQ(root->TryResolve<Navigator>(), nullptr);
    EXPECT_THROW(root->Resolve<Navigator>(), Di::ResolveException);

    EXPECT_TRUE(root->HasBinding<IFoo>());
    // A bound null comes back as null without an exception, unlike the missing Navigator above.
    EXPECT_EQ(root->Resolve<IFoo>(), nullptr);
}

TEST_F(ContainerTest, KeysWithIdsKeepTheRulesOfPlainKeys) {
    root->Bind<Navigator>().WithId("Root").FromValue(Navigator{"root"});
    root->Bind<Navigator>().WithId("Shared").FromValue(Navigator{"root shared"});
    auto scene = root->CreateSubContainer();
    scene->Bind<Navigator>().WithId("Shared").FromValue(Navigator{"scene shared"});
    scene->Bind<Navigator>().FromValue(Navigator{"plain"});

    // The nearest container that binds the id, whatever else it binds.
    EXPECT_EQ(scene->ResolveId<Navigator>("Shared")->name, "scene shared");
    // The scene has other Navigator bindings, but none with this id, so the search goes on to the
    // root.
    EXPECT_EQ(scene->ResolveId<Navigator>("Root")->name, "root");
    EXPECT_EQ(root->ResolveId<Navigator>("Shared")->name, "root shared");
    // HasLocalBinding looks at one container only, while HasBinding also accepts what a parent
    // binds.
    EXPECT_TRUE(scene->HasLocalBinding<Navigator>("Shared"));
    EXPECT_FALSE(scene->HasLocalBinding<Navigator>("Root"));
    EXPECT_TRUE(scene->HasBinding<Navigator>("Root"));

    // An absent id is absent: neither the plain binding nor an id it begins.
    EXPECT_EQ(scene->TryResolveId<Navigator>("Sha"), nullptr);
    EXPECT_FALSE(scene->HasBinding<Navigator>("Missing"));
    EXPECT_THAT(ResolveError([&] { scene->ResolveId<Navigator>("Missing"); }),
                HasSubstr("'(anonymous namespace)::Navigator' with id \"Missing\""));

    // An id given after later statements keeps its statement's place in the binding order, and
    // leaves the key it had before.
    auto late = scene->Bind<Navigator>();
    scene->Bind<Navigator>().WithId("Shared").FromValue(Navigator{"scene shared again"});
    late.WithId("First").WithId("Shared").FromValue(Navigator{"given its id late"});
    // While the late statement had no id it was a second plain binding; now that it has moved
    // away, the plain key is unambiguous again.
    EXPECT_EQ(scene->Resolve<Navigator>()->name, "plain");
    // The second WithId replaced the first, so nothing remains under "First".
    EXPECT_FALSE(scene->HasBinding<Navigator>("First"));

    // A key bound twice in one container resolves only through ResolveAll: the container's
    // bindings in binding order, then its parents'.
    EXPECT_THAT(ResolveError([&] { scene->ResolveId<Navigator>("Shared"); }),
                HasSubstr("multiple bindings for '(anonymous namespace)::Navigator' with id \"Shared\""));
    std::vector<std::string> all;
    for (const auto& navigator : scene->ResolveAll<Navigator>("Shared")) all.push_back(navigator->name);
    EXPECT_EQ(all, (std::vector<std::string>{"scene shared", "given its id late", "scene shared again",
                                             "root shared"}));
}

TEST_F(ContainerTest, LazyByDefaultNonLazyAtInitialize) {
    root->Bind<Foo>().AsSingle();
    // A separate statement with its own single object, not an alias for the binding above.
    root->Bind<IFoo>().To<Foo>().AsSingle().NonLazy();
    EXPECT_EQ(Foo::created, 0);
    root->Initialize();
    // Only the NonLazy statement is built by Initialize; the plain Foo binding still waits.
    EXPECT_EQ(Foo::created, 1);
    root->Resolve<Foo>();
    root->Resolve<Foo>();
    // The first of these two resolves builds the lazy object, bringing the count from 1 to 2, and
    // the second returns the same one.
    EXPECT_EQ(Foo::created, 2);
}

TEST_F(ContainerTest, SameKeyTwiceInOneContainerIsAmbiguousForResolveOnly) {
    root->Bind<IFoo>().To<Foo>().AsSingle();
    root->Bind<IFoo>().To<OtherFoo>().AsSingle();
    EXPECT_THAT(ResolveError([&] { root->Resolve<IFoo>(); }),
                HasSubstr("multiple bindings for '(anonymous namespace)::IFoo'"));
    // The two bindings that make Resolve fail are a normal result here, listed in the order they
    // were bound.
    auto all = root->ResolveAll<IFoo>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "Foo");
    EXPECT_EQ(all[1]->Name(), "OtherFoo");
}

// ---- constructor injection

struct Screens {
    static inline int built = 0;
    Screens() { ++built; }
};
struct IDebugHook {
    virtual ~IDebugHook() = default;
};

struct Bootstrap {
    using Inject = Di::Args<IFoo, Di::Id<Navigator, "RootScreensNavigator">, Di::Optional<IDebugHook>,
                            Di::Optional<Di::Id<Navigator, "Missing">>, Container>;
    // Parameters match the Inject list by position. An Optional entry with no binding arrives as
    // null, and the Container entry receives the container that does the building.
    Bootstrap(std::shared_ptr<IFoo> foo, std::shared_ptr<Navigator> navigator,
              std::shared_ptr<IDebugHook> hook, std::shared_ptr<Navigator> missing,
              std::shared_ptr<Container> container)
        : foo(std::move(foo)),
          navigator(std::move(navigator)),
          hook(std::move(hook)),
          missing(std::move(missing)),
          container(std::move(container)) {}
    std::shared_ptr<IFoo> foo;
    std::shared_ptr<Navigator> navigator;
    std::shared_ptr<IDebugHook> hook;
    std::shared_ptr<Navigator> missing;
    std::shared_ptr<Container> container;
};

TEST_F(ContainerTest, ConstructorInjectionFillsIdsOptionalsAndTheOwningContainer) {
    root->Bind<IFoo>().To<Foo>().AsSingle();
    root->Bind<Navigator>().WithId("RootScreensNavigator").FromValue(Navigator{"screens"});
    root->Bind<Bootstrap>().AsSingle();
    auto child = root->CreateSubContainer();
    // Bound in the child only, to show which container supplies the constructor arguments.
    child->Bind<IDebugHook>().FromInstance(std::make_shared<IDebugHook>());

    auto bootstrap = child->Resolve<Bootstrap>();
    // Equal pointers show that the injected IFoo is the root's single object and not another Foo.
    EXPECT_EQ(bootstrap->foo, root->Resolve<IFoo>());
    EXPECT_EQ(bootstrap->navigator->name, "screens");
    // Built from the root, where it is bound: the child's hook is not seen.
    EXPECT_EQ(bootstrap->hook, nullptr);
    EXPECT_EQ(bootstrap->missing, nullptr);
    EXPECT_EQ(bootstrap->container, root);
}

// Field injection for objects the container does not construct.
struct Modal {
    void Inject(Container& container) {
        // Required: ResolveId throws if the id is unbound, whereas the two ValueOr calls below
        // fall back to a default.
        _navigator = container.ResolveId<Navigator>("RootModalsNavigator");
        _isForceRequest = container.ValueOr<bool>("PermissionRequestModal/IS_FORCE_REQUEST", false);
        // With one argument the key is the type alone and the argument is the fallback; with two,
        // the first is the id.
        _title = container.ValueOr<std::string>("untitled");
    }
    std::shared_ptr<Navigator> _navigator;
    // Starts as true, so a false after Inject proves that the fallback was really written.
    bool _isForceRequest = true;
    std::string _title;
};

TEST_F(ContainerTest, InjectHookRunsAfterConstructionAndOnExistingObjects) {
    root->Bind<Navigator>().WithId("RootModalsNavigator").FromValue(Navigator{"modals"});
    // Modal is never bound; Instantiate builds it and then calls its Inject with root.
    auto modal = root->Instantiate<Modal>();
    EXPECT_EQ(modal->_navigator->name, "modals");
    EXPECT_FALSE(modal->_isForceRequest);
    EXPECT_EQ(modal->_title, "untitled");

    auto screen = root->CreateSubContainer();
    // The child supplies the flag and the title, while the navigator id is still found in the
    // root.
    screen->Bind<bool>().WithId("PermissionRequestModal/IS_FORCE_REQUEST").FromValue(true);
    screen->Bind<std::string>().FromValue("Camera");
    // A plain local object: InjectInto fills it without constructing or owning it.
    Modal existing;
    screen->InjectInto(existing);
    EXPECT_TRUE(existing._isForceRequest);
    EXPECT_EQ(existing._title, "Camera");
}

struct GameTask {
    int id = 0;
};

struct PlayTaskCommand {
    using Inject = Di::Args<IFoo, GameTask, Di::Optional<std::function<void()>>, Di::Optional<Navigator>>;
    // The first two parameters are required and the last two optional, which gives the cases below
    // something to override and something to leave empty.
    PlayTaskCommand(std::shared_ptr<IFoo> foo, std::shared_ptr<GameTask> task,
                    std::shared_ptr<std::function<void()>> done, std::shared_ptr<Navigator> navigator)
        : foo(std::move(foo)),
          task(std::move(task)),
          done(std::move(done)),
          navigator(std::move(navigator)) {}
    std::shared_ptr<IFoo> foo;
    std::shared_ptr<GameTask> task;
    std::shared_ptr<std::function<void()>> done;
    std::shared_ptr<Navigator> navigator;
};

TEST_F(ContainerTest, InstantiateTakesExtraArgumentsBeforeBindings) {
    root->Bind<IFoo>().To<Foo>().AsSingle();
    root->Bind<GameTask>().FromValue(GameTask{1});
    auto otherFoo = std::make_shared<OtherFoo>();
    auto task = std::make_shared<GameTask>(GameTask{42});

    struct Case {
        const char* name;
        std::vector<Di::ExtraArg> extra;
        std::string foo;
        int task;
        bool withDone;
        // Null means that the command is expected to have no navigator.
        const char* navigator;
    };
    std::vector<Case> cases;
    // The baseline: GameTask{1} comes from its binding, and both optional parameters stay null
    // because nothing binds them.
    cases.push_back({"bindings only", {}, "Foo", 1, false, nullptr});
    cases.push_back({"shared_ptr extra", {task}, "Foo", 42, false, nullptr});
    // Plain values are accepted too, and one call can fill several parameters: the task becomes 5
    // although 1 is bound, and done is set.
    cases.push_back({"value extra", {GameTask{5}, std::function<void()>([] {})}, "Foo", 5, true, nullptr});
    // Of<IFoo> offers the object under the contract that the constructor lists; OtherFoo itself is
    // not in that list.
    cases.push_back(
        {"extra as interface", {Di::ExtraArg::Of<IFoo>(otherFoo)}, "OtherFoo", 1, false, nullptr});
    // Navigator has no binding in root, so the name "given" can only have come from the extra
    // argument.
    cases.push_back({"extra fills an optional", {Navigator{"given"}}, "Foo", 1, false, "given"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = root->Instantiate<PlayTaskCommand>(c.extra);
        EXPECT_EQ(command->foo->Name(), c.foo);
        EXPECT_EQ(command->task->id, c.task);
        EXPECT_EQ(command->done != nullptr, c.withDone);
        if (c.navigator) {
            ASSERT_TRUE(command->navigator);
            EXPECT_EQ(command->navigator->name, c.navigator);
        } else {
            EXPECT_EQ(command->navigator, nullptr);
        }
        // Instantiate builds the object without registering its type in the container.
        EXPECT_FALSE(root->HasBinding<PlayTaskCommand>());
    }

    // The variadic form matches the same way.
    auto command = root->Instantiate<PlayTaskCommand>(task, std::function<void()>([] {}));
    // Pointer equality shows that the given object itself is passed on, not a copy of it.
    EXPECT_EQ(command->task, task);

    // An extra argument that fits nothing is an error, raised before anything is built.
    auto fresh = Container::Create();
    // GameTask stays unbound in this container, yet the expected error is about the stray
    // argument, so that check comes before the parameters are resolved.
    fresh->Bind<IFoo>().To<Foo>().AsSingle();
    Foo::created = 0;
    // A pattern is used because the printed name of std::string differs between standard
    // libraries.
    EXPECT_THAT(ResolveError([&] { fresh->Instantiate<PlayTaskCommand>(std::string("stray")); }),
                MatchesRegex(".*extra argument of type 'std::.*string.*' fits no constructor parameter"));
    EXPECT_EQ(Foo::created, 0);
}

// ---- failures

struct NeedsNavigator {
    using Inject = Di::Args<Di::Id<Navigator, "RootAlertsNavigator">>;
    // Ignores its argument; the type exists only to demand a navigator id that is unbound at
    // first.
    explicit NeedsNavigator(std::shared_ptr<Navigator>) {}
};
struct Outer {
    using Inject = Di::Args<NeedsNavigator>;
    explicit Outer(std::shared_ptr<NeedsNavigator>) {}
};

TEST_F(ContainerTest, MissingBindingNamesTheKeyAndTheChain) {
    root->Bind<NeedsNavigator>().AsSingle();
    root->Bind<Outer>().AsSingle();
    // The chain runs from the requested type to the one whose parameter is missing: Outer asks for
    // NeedsNavigator, which asks for the id.
    EXPECT_EQ(ResolveError([&] { root->Resolve<Outer>(); }),
              "Unable to resolve '(anonymous namespace)::Navigator' with id \"RootAlertsNavigator\" while "
              "building (anonymous namespace)::Outer -> (anonymous namespace)::NeedsNavigator");
    // Nothing half-built stays behind: a later binding makes it work.
    root->Bind<Navigator>().WithId("RootAlertsNavigator").FromValue(Navigator{});
    // The same resolve failed above, so success here shows that neither the failed singles nor the
    // build chain were left in a broken state.
    EXPECT_TRUE(root->Resolve<Outer>());
}

TEST_F(ContainerTest, AbstractBindingWithoutSourceFailsAtInitialize) {
    // IFoo is abstract and has no To or From source. Bind accepts this, because a source could
    // still be chained on, and Initialize reports it even without NonLazy.
    root->Bind<IFoo>();
    EXPECT_THROW(root->Initialize(), Di::ResolveException);
}

// Declared ahead because CycleA names CycleB in its Inject list, and a loop of types has no order
// that avoids this.
struct CycleB;
struct CycleA {
    using Inject = Di::Args<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleC {
    using Inject = Di::Args<CycleA>;
    explicit CycleC(std::shared_ptr<CycleA>) {}
};
struct CycleB {
    using Inject = Di::Args<CycleC>;
    explicit CycleB(std::shared_ptr<CycleC>) {}
};

TEST_F(ContainerTest, ConstructionCycleIsNamed) {
    root->Bind<CycleA>().AsSingle();
    root->Bind<CycleB>().AsSingle();
    // Transient on purpose, so the loop passes through a type that has no stored single object.
    root->Bind<CycleC>().AsTransient();
    // The chain starts at the type asked for and ends when it comes up again: B needs C, C needs
    // A, and A needs B.
    EXPECT_EQ(ResolveError([&] { root->Resolve<CycleB>(); }),
              "Circular dependency: (anonymous namespace)::CycleB -> (anonymous namespace)::CycleC -> "
              "(anonymous namespace)::CycleA -> (anonymous namespace)::CycleB");
}

TEST_F(ContainerTest, DisposedContainerResolvesNothing) {
    root->Bind<IFoo>().To<Foo>().AsSingle();
    auto child = root->CreateSubContainer();
    // Only the root is disposed here; the child must follow. TearDown disposes the root again, so
    // a repeated Dispose has to be accepted.
    root->Dispose();
    EXPECT_TRUE(child->IsDisposed());
    // A disposed container raises InvalidOperationException, which keeps misuse after disposal
    // apart from the ResolveException of a missing binding.
    EXPECT_THROW(root->Resolve<IFoo>(), System::InvalidOperationException);
    EXPECT_THROW(child->Resolve<IFoo>(), System::InvalidOperationException);
}

}  // namespace
