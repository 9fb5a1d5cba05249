// Screens' data binders and the instances managers' pooling, placement and failures.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "navigation_test_support.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ---- data binders

class DataBinders : public World {
  protected:
    DataBinders() {
        stack = MakeStack({Template<StackScreen>()});
        screen = stack->Push<StackScreen>();
    }

    // `shown` collects what the setter receives and `compared` the previous value given to each
    // comparison, so a poll that finds nothing new still leaves a trace. The comparator answers
    // true for "changed". It is a plain function pointer, so only lambdas without captures can be
    // passed.
    void BindCounter(bool (*comparator)(const int&, const int&)) {
        screen->BindData<int>([this] { return source; },
                              [this](int value) {
                                  shown.push_back(value);
                                  return value;
                              },
                              [this, comparator](const int& previous, const int& current) {
                                  compared.push_back(previous);
                                  return comparator(previous, current);
                              });
    }

    std::shared_ptr<StackNavigator> stack;
    Engine::Ref<StackScreen> screen;
    // The getter reads this through `this` at each poll, so assigning it between frames is how a
    // test changes the model.
    int source = 1;
    std::vector<int> shown;
    std::vector<int> compared;
};

TEST_F(DataBinders, SetOnceAtOnceThenOnlyOnChangeWhileActive) {
    screen->OnBecameInactive(nullptr);
    BindCounter([](const int& a, const int& b) { return a != b; });
    EXPECT_THAT(shown, ElementsAre(1))
        << "a binder added to an inactive screen still shows its value at once";

    source = 2;
    loop.RunFrame();
    EXPECT_THAT(shown, ElementsAre(1)) << "inactive screens do not poll";

    screen->OnBecameActive(nullptr);
    // The first frame compares 1 with 2 and shows 2. The second compares 2 with 2 and shows
    // nothing, yet adds the second entry to `compared`.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_THAT(shown, ElementsAre(1, 2));
    EXPECT_THAT(compared, ElementsAre(1, 2));
}

// The comparator denies every change, so the setter runs just once, at binding. The binder still
// stores what it read: the frame with 5 compares against 1, and the frame with 7 compares against
// 5, not against the last value shown.
TEST_F(DataBinders, PreviousValueMovesOnWhenTheComparatorSeesNoChange) {
    BindCounter([](const int&, const int&) { return false; });
    source = 5;
    loop.RunFrame();
    source = 7;
    loop.RunFrame();
    EXPECT_THAT(shown, ElementsAre(1));
    EXPECT_THAT(compared, ElementsAre(1, 5));
}

TEST_F(DataBinders, ANewScreenPollsBeforeItIsActivated) {
    auto object = Engine::GameObject::CreateRect("Fresh", canvas->Transform());
    // Added straight to an object under the canvas, with no navigator involved, so no lifecycle
    // step has switched the binders on.
    auto fresh = object->AddComponent<StackScreen>();
    EXPECT_TRUE(fresh->IsDataBindersEnabled());
    std::vector<int> seen;
    fresh->BindData<int>([this] { return source; },
                         [&seen](int value) {
                             seen.push_back(value);
                             return value;
                         });
    source = 3;
    loop.RunFrame();
    EXPECT_THAT(seen, ElementsAre(1, 3));
}

TEST_F(DataBinders, StepsWithoutCallbackStillSwitchTheBinders) {
    screen->OnBecameInactive(nullptr);
    EXPECT_FALSE(screen->IsDataBindersEnabled());
    screen->OnBecameActive(nullptr);
    EXPECT_TRUE(screen->IsDataBindersEnabled());
}

// Binding calls the getter once, making `polls` 1. The first frame makes it 2, and the getter then
// adds a binder to the list being walked. The failure is logged instead of reaching the test, and
// the counter binder, registered later, misses its turn. In the next frame `polls` is 3, nothing
// is added, and the counter compares 1 with 9.
TEST_F(DataBinders, AddingABinderWhilePollingFailsThatFrame) {
    Engine::LogCapture log;
    int polls = 0;
    screen->BindData<int>(
        [&] {
            if (++polls == 2) screen->BindData<int>([] { return 0; }, [](int v) { return v; });
            return polls;
        },
        [](int v) { return v; });
    BindCounter([](const int& a, const int& b) { return a != b; });
    source = 9;
    loop.RunFrame();
    EXPECT_TRUE(log.Contains("Collection was modified"));
    EXPECT_THAT(shown, ElementsAre(1)) << "the binders after the failing one are not polled that frame";
    loop.RunFrame();
    EXPECT_THAT(shown, ElementsAre(1, 9));
}

// ---- instances and pooling

class Instances : public World {};

TEST_F(Instances, APooledScreenComesBackAsTheSameObjectWithItsState) {
    auto stack = MakeStack({Template<StackA>(true), Template<StackB>()});
    auto first = stack->Push<StackA>();
    first.As<StackA>()->remembered = "kept";
    stack->Pop();
    EXPECT_FALSE(first->GameObject().ActiveSelf());

    auto again = stack->Push<StackA>();
    // An assertion rather than an expectation, because the checks on kept state below mean nothing
    // for a different object.
    ASSERT_EQ(again.Identity(), first.Identity());
    EXPECT_TRUE(again->GameObject().ActiveSelf());
    EXPECT_EQ(again.As<StackA>()->remembered, "kept");
    EXPECT_EQ(again.As<StackA>()->injections, 1) << "a reused screen is not injected again";

    auto plain = stack->Push<StackB>();
    stack->Pop();
    // Destruction takes effect with the frame, so the loop has to run before the reference reads
    // as dead. Its identity can still be compared afterwards.
    loop.RunFrame();
    EXPECT_FALSE(plain.IsAlive());
    EXPECT_NE(stack->Push<StackB>().Identity(), plain.Identity());
}

// The pops give back `second` before `first`, yet the next push returns `first`. Reuse therefore
// follows the order of creation in the pool, not the order of release.
TEST_F(Instances, ThePoolGrowsToTheLargestNumberInUseAndHandsOutTheFirstUnused) {
    auto stack = MakeStack({Template<StackA>(true)});
    auto first = stack->Push<StackA>();
    auto second = stack->Push<StackA>();
    ASSERT_NE(first.Identity(), second.Identity());
    stack->Pop();
    stack->Pop();
    EXPECT_EQ(stack->Push<StackA>().Identity(), first.Identity());
    EXPECT_EQ(stack->Push<StackA>().Identity(), second.Identity());
}

// StackB comes first in the template list, so a request for StackScreen yields a StackB. Its pool
// is keyed by the requested type: a later request for StackB builds a new instance, while the next
// one for StackScreen finds the old object again.
TEST_F(Instances, ABaseTypeGetsTheFirstFittingTemplatePooledUnderItsOwnName) {
    auto stack = MakeStack({Template<StackB>(true), Template<StackA>(true)});
    auto base = stack->Push<StackScreen>();
    EXPECT_TRUE(base.As<StackB>());
    stack->Pop();
    auto named = stack->Push<StackB>();
    EXPECT_NE(named.Identity(), base.Identity()) << "the instance was pooled under the requested base type";
    EXPECT_EQ(stack->Push<StackScreen>().Identity(), base.Identity());
}

TEST_F(Instances, APoolableScreenNoPoolKnowsIsDestroyed) {
    auto one = MakeStack({Template<StackA>(true)}, "One");
    auto other = project->CreateSubContainer();
    // This manager has an equal StackA template but pools of its own, so the screen made by `one`
    // is poolable by type and still unknown here.
    StackScreensInstancesManager stranger(other, {Template<StackA>(true)}, MakeRoot("Other"));
    auto screen = one->Push<StackA>();
    stranger.ReleaseInstance(screen);
    loop.RunFrame();
    EXPECT_FALSE(screen.IsAlive());
}

TEST_F(Instances, TheDecoratorRunsFirstOnTheContainerThatInjects) {
    auto stack = MakeStack({Template<StackA>()});
    // Starts at -1 so that a decorator that is never called cannot pass for one that saw an empty
    // root.
    int childrenWhenDecorated = -1;
    auto screen = stack->Push<StackA>([&](Di::Container& container) {
        childrenWhenDecorated = static_cast<int>(canvas->Transform().Find("Stack")->ChildCount());
        container.Bind<std::string>().WithId("Recording/Label").FromValue("decorated");
    });
    EXPECT_EQ(childrenWhenDecorated, 0);
    EXPECT_EQ(screen.As<StackA>()->Label(), "decorated");
}

TEST_F(Instances, PoolableScreensAreInjectedFromTheNavigatorsOwnContainer) {
    auto stack = MakeStack({Template<StackA>(), Template<StackB>(true)});
    stack->Push<StackA>(BindLabel("below"));
    auto pooled = stack->Push<StackB>();
    EXPECT_EQ(pooled.As<StackB>()->Label(), "B") << "the child container of the screen below is not used";
}

// One way for a push to fail. `message` is the text before the type name, which the test appends,
// so it has to match to the last space; the two decorator messages differ by a colon.
struct InstanceFailure {
    const char* name;
    bool pooledOnceBefore;
    bool templateExists;
    const char* message;
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const InstanceFailure& value, std::ostream* out) {
    *out << value.name;
}

class InstanceFailures : public World, public ::testing::WithParamInterface<InstanceFailure> {};

TEST_P(InstanceFailures, NameTheTypeAndLeaveThePoolAsItWas) {
    const auto& failure = GetParam();
    // Without the wanted template the stack still gets one for StackB, so the lookup fails on the
    // type and not on an empty list.
    auto stack = MakeStack(failure.templateExists ? std::vector{Template<StackA>(true)}
                                                  : std::vector{Template<StackB>()});
    Engine::Ref<StackScreen> pooled;
    if (failure.pooledOnceBefore) {
        pooled = stack->Push<StackA>();
        stack->Pop();
    }
    try {
        stack->Push<StackA>(BindLabel("x"));
        FAIL() << "no failure";
    } catch (const System::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), std::string(failure.message) + Di::TypeName<StackA>());
    }
    // The failed push must leave no entry on the stack, and an instance pooled earlier must still
    // be free: the undecorated push below gets the same object back.
    EXPECT_EQ(stack->StackSize(), 0);
    if (failure.pooledOnceBefore) {
        EXPECT_EQ(stack->Push<StackA>().Identity(), pooled.Identity());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Instances, InstanceFailures,
    ::testing::Values(InstanceFailure{"DecoratorForAPooledInstance", true, true,
                                      "Context decorator cannot be applied to poolable screen instance "},
                      InstanceFailure{"DecoratorForANewPoolableInstance", false, true,
                                      "Context decorator cannot be applied to poolable screen instance: "},
                      InstanceFailure{"NoTemplateCarriesTheType", false, false,
                                      "Cannot found screen of type: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The template claims StackA, but its factory builds an object with just a RectTransform. The
// mismatch shows up when the screen is instantiated, and the message names the template path.
TEST_F(Instances, ATemplateWhoseRootLacksItsScreenIsRefused) {
    auto lying = ScreenTemplate::Of<StackA>(Engine::Template("Screens/Lying", [] {
        auto object = Engine::GameObject::Create("Lying");
        object->AddComponent<Engine::RectTransform>();
        return object;
    }));
    auto stack = MakeStack({lying});
    try {
        stack->Push<StackA>();
        FAIL() << "no failure";
    } catch (const System::InvalidOperationException& e) {
        EXPECT_THAT(e.what(), HasSubstr("'Screens/Lying' has no"));
    }
    // Checked without running a frame: the rejected object must already be gone from under the
    // root when the exception arrives.
    EXPECT_EQ(canvas->Transform().Find("Stack")->ChildCount(), 0);
}

}  // namespace
}  // namespace NavigationTest
