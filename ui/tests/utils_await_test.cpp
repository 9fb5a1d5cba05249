/*
 * Checks waits that a coroutine can await: one for a button's next click, and one for an object
 * becoming active or inactive. A test starts a wait, drives taps, state changes and frames by
 * hand, and reads the task's status between the steps. Click waits end within the tap itself,
 * while a change of active state takes a frame to be noticed. The active state tests run twice,
 * once for the object's own state and once for its state in the hierarchy, with the parameter
 * choosing the function.
 */
#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "ui/utils/button_extensions.h"
#include "ui/utils/scene_object_extensions.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using Async::TaskStatus;
using Utils::ButtonExtensions;
using Utils::SceneObjectExtensions;

namespace {

class AwaitTest : public WidgetsTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas();
        button = MakeButton("Ok", canvas, {400, 400, 200, 100});
        loop.RunFrame();
    }
    Ref<Canvas> canvas;
    Ref<Button> button;
};

// Records when the code after the wait resumes. The coroutine keeps only a pointer to the log, so
// the log must outlive the task; the test declares it first for that.
Async::Task<> LogAfterClick(Ref<Button> button, std::vector<std::string>* log) {
    co_await ButtonExtensions::AwaitSingleClick(button);
    log->push_back("resumed");
}

TEST_F(AwaitTest, AClickWaitEndsAtTheNextTapAfterTheCall) {
    std::vector<std::string> log;
    button->OnClick().AddListener([&log] { log.push_back("listener"); });
    ui.Tap(button);  // before the call: does not count
    auto flow = LogAfterClick(button, &log);
    // The test's own listener plus the one from the wait, which is registered during the call and
    // not at a later frame.
    EXPECT_EQ(button->OnClick().ListenerCount(), 2u);
    loop.RunFrames(5);
    EXPECT_EQ(flow.Status(), TaskStatus::Pending);

    // A tap on a button that is not interactable reaches no listener: the wait stays pending, and
    // the log checked below holds no entry for it.
    button->SetInteractable(false);
    ui.Tap(button);
    EXPECT_EQ(flow.Status(), TaskStatus::Pending);
    button->SetInteractable(true);

    ui.Tap(button);
    // No frame runs between the tap and this check, so the flow was resumed from within the click.
    EXPECT_EQ(flow.Status(), TaskStatus::Succeeded);
    // The listeners already there run first; the wait's listener is gone afterwards.
    EXPECT_THAT(log, ::testing::ElementsAre("listener", "listener", "resumed"));
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
    ui.Tap(button);
    EXPECT_THAT(log, ::testing::ElementsAre("listener", "listener", "resumed", "listener"));
}

TEST_F(AwaitTest, TwoWaitsOnOneButtonBothEndAtTheSameTap) {
    auto first = ButtonExtensions::AwaitSingleClick(button);
    auto second = ButtonExtensions::AwaitSingleClick(button);
    ui.Tap(button);
    EXPECT_EQ(first.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(second.Status(), TaskStatus::Succeeded);
    // Both waits remove their listeners during the same click, and neither removal may keep the
    // other from being called.
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
}

TEST_F(AwaitTest, AClickWaitOnAButtonThatIsDestroyedEndsCancelled) {
    auto wait = ButtonExtensions::AwaitSingleClick(button);
    Destroy(button->GameObject());
    loop.RunFrame();
    EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
    // For a button already destroyed the call itself throws, instead of returning a cancelled
    // task.
    EXPECT_THROW((void)ButtonExtensions::AwaitSingleClick(button), MissingReferenceException);
}

struct ActiveCase {
    const char* name;
    bool inHierarchy;
};
void PrintTo(const ActiveCase& c, std::ostream* os) {
    *os << c.name;
}

class ActiveStateTest : public AwaitTest, public ::testing::WithParamInterface<ActiveCase> {
  public:
    // Both functions take the same arguments, so each test below is written once for the two kinds
    // of state. The default token never cancels.
    Async::Task<> Await(Ref<GameObject> object, bool value, Async::CancellationToken token = {}) {
        return GetParam().inHierarchy
                   ? SceneObjectExtensions::AwaitStateActiveInHierarchy(object, value, token)
                   : SceneObjectExtensions::AwaitStateActive(object, value, token);
    }
};

TEST_P(ActiveStateTest, AnObjectAlreadyInTheStateCompletesAtTheNextUpdate) {
    auto wait = Await(Ref<GameObject>(button->GameObject()), true);
    // The state is looked at in an update, not during the call, so even a condition that already
    // holds leaves the task pending until the next frame.
    EXPECT_EQ(wait.Status(), TaskStatus::Pending);
    loop.RunFrame();
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_P(ActiveStateTest, CompletesInTheFrameTheObjectShowsOrHides) {
    auto& object = button->GameObject();
    object.SetActive(false);
    auto shown = Await(Ref<GameObject>(object), true);
    loop.RunFrames(3);
    EXPECT_EQ(shown.Status(), TaskStatus::Pending);
    object.SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(shown.Status(), TaskStatus::Succeeded);

    auto hidden = Await(Ref<GameObject>(object), false);
    loop.RunFrame();
    EXPECT_EQ(hidden.Status(), TaskStatus::Pending);
    object.SetActive(false);
    loop.RunFrame();
    EXPECT_EQ(hidden.Status(), TaskStatus::Succeeded);
}

TEST_P(ActiveStateTest, CancellingEndsTheWaitAsCancelled) {
    Async::CancellationTokenSource source;
    // The button is active and the wait is for inactive, so only the cancellation can end it.
    auto wait = Await(Ref<GameObject>(button->GameObject()), false, source.Token());
    loop.RunFrame();
    source.Cancel();
    // Cancelling takes effect at once, without another frame.
    EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
}

TEST_P(ActiveStateTest, ADestroyedObjectFailsTheWait) {
    auto wait = Await(Ref<GameObject>(button->GameObject()), false);
    Destroy(button->GameObject());
    loop.RunFrames(2);
    // Unlike a click wait, which ends as cancelled, this one fails with an exception. The
    // assertion stops the test before `GetResult` is asked of a task that has not failed.
    ASSERT_EQ(wait.Status(), TaskStatus::Faulted);
    EXPECT_THROW(wait.GetResult(), MissingReferenceException);
}

INSTANTIATE_TEST_SUITE_P(States, ActiveStateTest,
                         ::testing::Values(ActiveCase{"Own", false}, ActiveCase{"InHierarchy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AwaitTest, TheOwnStateIgnoresParentsButTheHierarchyStateDoesNot) {
    auto child = GameObject::Create("Child", button->Transform());
    // The child itself stays active throughout; only its parent is switched off and on. Its own
    // state therefore matches at the first frame, and its state in the hierarchy only after the
    // parent returns.
    button->GameObject().SetActive(false);
    auto own = SceneObjectExtensions::AwaitStateActive(child, true);
    auto inHierarchy = SceneObjectExtensions::AwaitStateActiveInHierarchy(child, true);
    loop.RunFrame();
    EXPECT_EQ(own.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(inHierarchy.Status(), TaskStatus::Pending);
    button->GameObject().SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(inHierarchy.Status(), TaskStatus::Succeeded);
}

}  // namespace
