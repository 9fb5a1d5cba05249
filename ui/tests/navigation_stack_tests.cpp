// Stack navigator: containers of stacked screens, drawing order, failures and close requests.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "navigation_test_support.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// StackA is not poolable while StackB and StackC are, so a "released" entry can come from B or C
// but not from A. Events are recorded from construction on; tests clear the log once their setup
// is done.
class Stack : public World {
  protected:
    Stack() { RecordEvents(*stack); }

    // Siblings are drawn in child order, so the last name is the screen on top. Inactive pooled
    // screens stay under the root and are listed too.
    std::vector<std::string> SiblingNames() const {
        std::vector<std::string> names;
        for (const auto& child : stack_root()->ChildObjects()) names.push_back(child->Name());
        return names;
    }
    // Looks the root up by the default name MakeStack gives it; a stack made under another name
    // would not be found here.
    Engine::Ref<Engine::Transform> stack_root() const { return canvas->Transform().Find("Stack"); }

    std::shared_ptr<StackNavigator> stack =
        MakeStack({Template<StackA>(), Template<StackB>(true), Template<StackC>(true)});
};

// Each screen resolves from a container that descends from the one below it. B has no decorator
// and inherits A's label, while C's own binding wins over it. After two pops A is on top again, so
// a new push inherits from A and not from the departed C.
TEST_F(Stack, AScreenSeesWhatTheScreensBelowItWereGiven) {
    auto a = stack->Push<StackA>(BindLabel("given to A"));
    auto b = stack->Push<StackA>();
    auto c = stack->Push<StackA>(BindLabel("given to C"));
    EXPECT_EQ(a.As<StackA>()->Label(), "given to A");
    EXPECT_EQ(b.As<StackA>()->Label(), "given to A");
    EXPECT_EQ(c.As<StackA>()->Label(), "given to C");

    stack->Pop();
    stack->Pop();
    EXPECT_EQ(stack->Push<StackA>().As<StackA>()->Label(), "given to A")
        << "the container follows the new top";
    stack->ResetTo<StackA>();
    EXPECT_EQ(stack->Current().As<StackA>()->Label(), "A")
        << "a reset starts from the navigator's own container";
}

TEST_F(Stack, APushedScreenIsDrawnAboveEveryHeldOne) {
    stack->Push<StackB>();
    stack->Push<StackC>();
    EXPECT_THAT(SiblingNames(), ElementsAre("StackB(Clone)", "StackC(Clone)"));
    stack->Pop();
    stack->Pop();

    // Reused pooled screens take the position too: C comes back first, below B.
    stack->Push<StackC>();
    // Both objects are still children in the order B, C from the first round. Getting C, B means
    // that each push moved the reused object to the end; two names also show that no new copies
    // were made.
    stack->Push<StackB>();
    EXPECT_THAT(SiblingNames(), ElementsAre("StackC(Clone)", "StackB(Clone)"));
}

// `arrange` prepares the stack, `act` must throw. `message` is matched as a prefix because some
// messages go on with a type name. `sizeAfter` and `log` describe what `act` left behind.
struct StackFailure {
    const char* name;
    std::function<void(StackNavigator&)> arrange;
    std::function<void(StackNavigator&)> act;
    const char* message;
    int sizeAfter;
    std::vector<std::string> log;
};

void PrintTo(const StackFailure& value, std::ostream* out) {
    *out << value.name;
}

class StackFailures : public Stack, public ::testing::WithParamInterface<StackFailure> {};

TEST_P(StackFailures, FailBeforeTheirEventAndKeepWhatAlreadyHappened) {
    const auto& failure = GetParam();
    failure.arrange(*stack);
    // Drops what `arrange` logged, so the comparison covers `act` alone.
    recorder->log.clear();
    try {
        failure.act(*stack);
        FAIL() << "no failure";
    } catch (const System::InvalidOperationException& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith(failure.message));
    }
    EXPECT_EQ(stack->StackSize(), failure.sizeAfter);
    EXPECT_EQ(recorder->log, failure.log);
}

const auto kNothing = [](StackNavigator&) {};
// Both screens are StackA; the second gets its own label so that the log can tell them apart.
const auto kTwo = [](StackNavigator& s) {
    s.Push<StackA>();
    s.Push<StackA>(Stack::BindLabel("A2"));
};

// The three missing-template rows show how far each operation gets before the lookup fails. Push
// has touched nothing, so both screens stay. Replace has already taken off A2, leaving one. Reset
// has emptied the stack from the top down, without OnDisappear. No row logs an event, as the
// failure comes first.
INSTANTIATE_TEST_SUITE_P(
    Stack, StackFailures,
    ::testing::Values(
        StackFailure{"PopOnEmpty", kNothing, [](StackNavigator& s) { s.Pop(); }, "Stack empty.", 0, {}},
        StackFailure{"BackOnEmpty", kNothing, [](StackNavigator& s) { s.Back(); }, "Stack empty.", 0, {}},
        StackFailure{"ReplaceOnEmpty",
                     kNothing,
                     [](StackNavigator& s) { s.ReplaceWith<StackA>(); },
                     "Stack empty.",
                     0,
                     {}},
        StackFailure{"PushWithoutTemplate",
                     kTwo,
                     [](StackNavigator& s) { s.Push<RecordingScreen<StackScreen, 'Z'>>(); },
                     "Cannot found screen of type: ",
                     2,
                     {}},
        StackFailure{"ReplaceWithoutTemplate",
                     kTwo,
                     [](StackNavigator& s) { s.ReplaceWith<RecordingScreen<StackScreen, 'Z'>>(); },
                     "Cannot found screen of type: ",
                     1,
                     {"A2.OnDisappear", "A2.OnBecameInactive"}},
        StackFailure{"ResetWithoutTemplate",
                     kTwo,
                     [](StackNavigator& s) { s.ResetTo<RecordingScreen<StackScreen, 'Z'>>(); },
                     "Cannot found screen of type: ",
                     0,
                     {"A2.OnBecameInactive", "A.OnBecameInactive"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With steps held, the pop and the push overlap. Draining finishes A2's disappearance and A3's
// appearance in turn, and each operation then activates whatever is on top at its end. That is A3
// for both, hence its two OnBecameActive entries, while A gets none.
TEST_F(Stack, TheScreenOnTopWhenAPopEndsIsTheOneActivated) {
    stack->Push<StackA>();
    stack->Push<StackA>(BindLabel("A2"));
    recorder->log.clear();
    recorder->deferred = true;
    stack->Pop();                          // A2 is still disappearing
    stack->Push<StackA>(BindLabel("A3"));  // A3 appears meanwhile
    recorder->Drain();
    EXPECT_THAT(recorder->log,
                ElementsAre("event:A", "A2.OnDisappear", "event:A3", "A3.OnAppear", "A2.OnBecameInactive",
                            "A.OnBecameInactive", "A3.OnBecameActive", "A3.OnBecameActive"))
        << "the pop's last step activates A3, not the A it revealed";
}

TEST_F(Stack, AScreenTakenOffInsideItsOwnPushEventIsNotShown) {
    stack->Push<StackA>();
    // Kept in a named delegate so that the same listener can be removed later. The pop raises a
    // nested event for A, which the type check ignores, so it does not recurse.
    Engine::Delegate<void(NavigationEvent<StackScreen>)> closeB([this](NavigationEvent<StackScreen> event) {
        if (event.screen.As<StackB>()) stack->Pop();
    });
    stack->EventsProvider().AddOnActiveScreenChangeListener(closeB);
    recorder->log.clear();

    // The fixture's recorder was registered first, so "event:B" is logged before the listener
    // pops. The pop then runs whole inside the push, and no B.OnAppear follows: the push notices
    // that its screen is gone.
    auto b = stack->Push<StackB>();
    EXPECT_THAT(recorder->log, ElementsAre("event:B", "event:A", "B.OnDisappear", "B.OnBecameInactive",
                                           "B.released", "A.OnBecameActive"));
    EXPECT_FALSE(b->GameObject().ActiveSelf()) << "the pooled screen stays in its pool";
    // Left in place, the listener would close the next StackB as well.
    stack->EventsProvider().RemoveOnActiveScreenChangeListener(closeB);
    EXPECT_EQ(stack->Push<StackB>().Identity(), b.Identity());
}

// The pop makes the covered screen current, which answers both requests. A second Back() would
// meet an empty stack and throw "Stack empty.", so one has to serve for both.
TEST_F(Stack, TwoCloseRequestsForACoveredScreenShareOneBack) {
    auto below = stack->Push<StackA>();
    stack->Push<StackA>(BindLabel("A2"));
    auto first = stack->CreateCloseRequest(below);
    auto second = stack->CreateCloseRequest(below);
    EXPECT_FALSE(first.IsCompleted());
    recorder->log.clear();

    stack->Pop();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(stack->StackSize(), 0);
    // The request's Back() runs inside the first pop's event, before A2 starts disappearing.
    EXPECT_THAT(recorder->log, ElementsAre("event:A", "event:none", "A.OnDisappear", "A.OnBecameInactive",
                                           "A2.OnDisappear", "A2.OnBecameInactive"));
}

TEST_F(Stack, ACloseRequestForTheCurrentScreenPopsItAtOnce) {
    auto top = stack->Push<StackA>();
    auto request = stack->CreateCloseRequest(top);
    EXPECT_TRUE(request.IsCompleted());
    EXPECT_EQ(stack->StackSize(), 0);
    // An empty reference is refused; taking the result inside the macro catches the exception
    // whether the call throws it or the task carries it.
    EXPECT_THROW(stack->CreateCloseRequest(Engine::Ref<StackScreen>()).GetResult(),
                 System::ArgumentNullException);
}

}  // namespace
}  // namespace NavigationTest

namespace NavigationTest {
namespace {

// In the 36-character text form, hyphens sit at 8, 13, 18 and 23. Index 14 holds the version
// digit, and index 19 the variant, one of 8, 9, a or b. The search accepts lowercase letters only.
TEST(ScreenKeys, AreFreshVersionFourGuids) {
    const auto key = NewScreenKey();
    // Stops the test on a wrong length, since the lines below index into the string.
    ASSERT_EQ(key.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(key[i], '-');
    EXPECT_EQ(key[14], '4');
    EXPECT_NE(std::string("89ab").find(key[19]), std::string::npos);
    EXPECT_NE(NewScreenKey(), key);
}

}  // namespace
}  // namespace NavigationTest
