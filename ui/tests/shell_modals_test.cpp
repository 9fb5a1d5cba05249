// The confirmation modals and the loader on the root queues, answered by taps.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "shell_test_world.h"
#include "ui/shell/modals/discard_video_modal.h"
#include "ui/shell/modals/loader_alert.h"
#include "ui/shell/modals/skip_tutorial_modal.h"

namespace ShellTest {
namespace {

using ::testing::ElementsAre;
using UI::Shell::DiscardVideoModal;
using UI::Shell::LoaderAlert;
using UI::Shell::SkipTutorialModal;

// Puts modals and loaders on the root queues and answers them by tap or direct click. Callbacks
// and awaited results write lines to one log, and each line also tells the state of the queue at
// that moment. The tests can so pin down whether an answer comes before or after its modal leaves.
class ShellModals : public ShellWorld {
  protected:
    ShellModals() { Compose(); }

    // Records the answer and whether the modal was still the one shown when it came.
    Action Recording(std::string answer, const std::shared_ptr<QueueNavigator>& navigator) {
        // Holds a plain pointer, so the action does not keep the navigator alive and must not run
        // after it is gone. The check goes by type: with another DiscardVideoModal next in the
        // queue, it would say "while shown" in either case.
        return [this, answer = std::move(answer), queue = navigator.get()] {
            log.push_back(answer +
                          (queue->Current().As<DiscardVideoModal>() ? " while shown" : " after it left"));
        };
    }

    std::vector<std::string> log;
};

// Close and Keep are the modal's two close buttons, in that order; Discard is its submit button.
enum class Press { Close, Keep, Discard };

struct DiscardCase {
    const char* name;
    Press press;
    bool withClosed;
    bool withAccepted;
    // The complete log; empty means that the press called nothing.
    std::vector<std::string> expected;

    friend void PrintTo(const DiscardCase& c, std::ostream* os) { *os << c.name; }
};

class DiscardVideoAnswers : public ShellModals, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardVideoAnswers, CallsBackBeforeItLeavesTheQueue) {
    const auto& c = GetParam();
    auto modal = modals->Enqueue<DiscardVideoModal>(
        DiscardVideoModal::BindParams(c.withClosed ? Recording("closed", modals) : Action{},
                                      c.withAccepted ? Recording("accepted", modals) : Action{}));
    loop.RunFrame();
    const auto& closeButtons = modal->CloseButtons();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(closeButtons.size(), 2u);
    ui.Tap(c.press == Press::Close  ? closeButtons[0]
           : c.press == Press::Keep ? closeButtons[1]
                                    : modal->SubmitButton());
    // No frame runs between the tap and these checks, so the callback and the departure both
    // happen within the press itself.
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(modals->QueueSize(), 0);
}

// Both close buttons lead to the same callback. The rows without a callback show that the modal
// leaves the queue all the same.
INSTANTIATE_TEST_SUITE_P(
    Answers, DiscardVideoAnswers,
    ::testing::Values(DiscardCase{"CloseWithBoth", Press::Close, true, true, {"closed while shown"}},
                      DiscardCase{"KeepWithBoth", Press::Keep, true, true, {"closed while shown"}},
                      DiscardCase{"DiscardWithBoth", Press::Discard, true, true, {"accepted while shown"}},
                      // The video-playback screen passes no close callback.
                      DiscardCase{"CloseWithoutCallback", Press::Close, false, true, {}},
                      DiscardCase{"DiscardWithoutCallbacks", Press::Discard, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellModals, ASecondPressAfterTheAnswerLeavesTheNextModalAlone) {
    auto first =
        modals->Enqueue<DiscardVideoModal>(DiscardVideoModal::BindParams({}, Recording("accepted", modals)));
    auto second = modals->Enqueue<DiscardVideoModal>();
    loop.RunFrame();
    // Two presses within one frame: the first modal is still on screen for the second.
    first->SubmitButton()->Click();
    // Click goes straight to the button, without the event system choosing what lies under the
    // finger. If this press were answered too, it would log a second line or take the second modal
    // away, leaving 0 queued instead of 1.
    first->SubmitButton()->Click();
    EXPECT_THAT(log, ElementsAre("accepted while shown"));
    EXPECT_EQ(modals->QueueSize(), 1);
    EXPECT_EQ(modals->Current(), second);
}

// What the tutorial sees: the answer, and how many modals were queued when it came.
Async::Task<> AwaitAnswer(Async::Task<bool> answer, std::shared_ptr<QueueNavigator> queue,
                          std::vector<std::string>* log) {
    // The task and the queue are parameters by value, so they live on in the suspended coroutine.
    // The log is a plain pointer and has to outlive it, which the fixture's member does.
    const bool skip = co_await answer;
    log->push_back(std::string(skip ? "skip" : "stay") + ", queued " + std::to_string(queue->QueueSize()));
}

enum class SkipPress { Close, Deny, Confirm };

struct SkipCase {
    const char* name;
    SkipPress press;
    const char* expected;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class SkipTutorialAnswers : public ShellModals, public ::testing::WithParamInterface<SkipCase> {};

// Unlike the discard modal, this one leaves first: "queued 0" is counted when the awaiting code
// resumes.
TEST_P(SkipTutorialAnswers, LeavesTheQueueThenAnswers) {
    const auto& c = GetParam();
    auto modal = modals->Enqueue<SkipTutorialModal>();
    // The wait starts before the press, so the queue size is taken at the moment of the answer and
    // not later.
    AwaitAnswer(modal->PopupResult.Task(), modals, &log).Forget();
    loop.RunFor(0.5);
    ui.Tap(c.press == SkipPress::Close  ? modal->closeButton
           : c.press == SkipPress::Deny ? modal->denyButton
                                        : modal->confirmButton);
    EXPECT_THAT(log, ElementsAre(c.expected));
}

// Closing and denying are the same answer, "stay"; nothing but the confirm button skips.
INSTANTIATE_TEST_SUITE_P(Answers, SkipTutorialAnswers,
                         ::testing::Values(SkipCase{"Close", SkipPress::Close, "stay, queued 0"},
                                           SkipCase{"Deny", SkipPress::Deny, "stay, queued 0"},
                                           SkipCase{"Confirm", SkipPress::Confirm, "skip, queued 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap on the backdrop beside the popup is one of the base modal's close buttons: it dismisses
// the question with the same answer as the close button, so the tutorial never waits for good.
TEST_F(ShellModals, ATapBesideTheSkipModalsPopupAnswersStay) {
    auto modal = modals->Enqueue<SkipTutorialModal>();
    AwaitAnswer(modal->PopupResult.Task(), modals, &log).Forget();
    loop.RunFor(0.5);
    ui.TapAt({40, 40});
    EXPECT_THAT(log, ElementsAre("stay, queued 0"));
}

TEST_F(ShellModals, APressWhileTheSkipModalFadesOutChangesNothing) {
    auto modal = modals->Enqueue<SkipTutorialModal>();
    // A modal waiting behind the question, which a stray second answer could wrongly take down.
    auto next = modals->Enqueue<DiscardVideoModal>();
    AwaitAnswer(modal->PopupResult.Task(), modals, &log).Forget();
    loop.RunFor(0.5);
    ui.Tap(modal->confirmButton);
    // The next modal becomes current at once, while the answered one still exists for its fade.
    // That overlap is what the test needs.
    ASSERT_EQ(modals->Current(), next);
    ASSERT_TRUE(modal.IsAlive()) << "still fading out";
    // Clicked directly, as this modal is no longer the current one. The run after it outlasts the
    // fade, so the modal is gone by the last check.
    modal->denyButton->Click();
    loop.RunFor(0.6);
    // One line, with one modal queued: two were there and the confirmed one had left. A second
    // answer would add a line.
    EXPECT_THAT(log, ElementsAre("skip, queued 1"));
    EXPECT_EQ(modals->Current(), next) << "the modal after it stays";
    EXPECT_FALSE(modal.IsAlive());
}

TEST_F(ShellModals, TheLoaderGoesWithItsOwnInstanceWhateverShowsFirst) {
    // Another flow's alert came first; the loader waits behind it.
    auto alert = alerts->Enqueue<DiscardVideoModal>();
    auto loader = alerts->Enqueue<LoaderAlert>();
    loop.RunFrame();
    EXPECT_FALSE(loader->GameObject().ActiveSelf()) << "a waiting screen is hidden";
    // Dequeue with an argument takes out that very instance, even from behind the current one, and
    // tells whether it was found. Without an argument it would have removed the other flow's
    // alert.
    EXPECT_TRUE(alerts->Dequeue(loader));
    EXPECT_EQ(alerts->Current(), alert);
    EXPECT_FALSE(alerts->Dequeue(loader)) << "taking it down twice does nothing";

    // Shown alone, it stays until its flow takes it down.
    ui.Tap(alert->SubmitButton());
    auto again = alerts->Enqueue<LoaderAlert>();
    auto& spinner = again->spinner->spinnerImage->Transform();
    // A copy of the rotation, while spinner refers to the live transform; two references would
    // compare equal however far it turned.
    const auto turned = spinner.LocalRotation();
    loop.RunFrames(10);
    EXPECT_EQ(alerts->Current(), again);
    EXPECT_TRUE(again->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(spinner.LocalRotation() == turned) << "the spinner turns while it shows";
    // The loader is the current entry now, so the form without an argument reaches it.
    alerts->Dequeue();
    loop.RunFrame();
    EXPECT_EQ(alerts->QueueSize(), 0);
    // The object can still be read here: a loader is switched off and kept, whereas the skip modal
    // above is destroyed after its fade.
    EXPECT_FALSE(again->GameObject().ActiveSelf()) << "a pooled loader is put away";
}

}  // namespace
}  // namespace ShellTest
