// The default modal: slide and fade in over its backdrop, out again, closed by its buttons.
#include <gmock/gmock.h>

#include <string>

#include "modals_test_world.h"

namespace ModalsTest {
namespace {

using UI::Root::ModalsNavigator::Components::DefaultModal::DefaultModal;

// Counts two steps of the modal's life and then hands each on to DefaultModal, so its behaviour
// stays the real one. Without the forwarded call, the completion action would not reach the base
// and a press would close nothing.
class TestModal : public DefaultModal {
  public:
    void OnBecameActive(Action onComplete) override {
        ++becameActive;
        DefaultModal::OnBecameActive(std::move(onComplete));
    }
    int becameActive = 0;
    int closePresses = 0;

  protected:
    // Counts each press that reaches the modal, including one that arrives after it has left the
    // queue.
    void HandleCloseButtonClick() override {
        ++closePresses;
        DefaultModal::HandleCloseButtonClick();
    }
};
// Three separate types, because Enqueue picks the template by type and each template in a queue
// needs its own.
class PlainModal final : public TestModal {};
class LowerModal final : public TestModal {};
class OtherModal final : public TestModal {};

// One queue offering the three kinds. The lower modal differs in having two close buttons and no
// backdrop.
class DefaultModals : public World {
  protected:
    std::shared_ptr<QueueNavigator> modals =
        MakeQueue({ModalTemplate<PlainModal>("Modals/Plain", {}),
                   ModalTemplate<LowerModal>("Modals/Lower",
                                             {.closeButtons = 2, .background = false, .lowerModal = true}),
                   ModalTemplate<OtherModal>("Modals/Other", {})},
                  "RootModals");
};

struct AppearCase {
    const char* name;
    bool lower;
    float restY;
};

class Appearance : public DefaultModals, public ::testing::WithParamInterface<AppearCase> {};

// Runs the same timeline for both kinds. The slide takes 0.4 s and the fade 0.5 s, in both
// directions, and the modal counts as active when the longer of them is over.
TEST_P(Appearance, RisesAndFadesInThenSinksAndFadesOutInHalfASecond) {
    const AppearCase& c = GetParam();
    // Both branches are converted to a reference to the shared base, since the conditional
    // operator needs one common type.
    Engine::Ref<TestModal> modal = c.lower ? Engine::Ref<TestModal>(modals->Enqueue<LowerModal>())
                                           : Engine::Ref<TestModal>(modals->Enqueue<PlainModal>());
    auto live = LiveModal::Of(modal);
    EXPECT_FLOAT_EQ(live.PopupY(), -136);
    EXPECT_FLOAT_EQ(live.Alpha(), 0);
    EXPECT_EQ(bool(live.background), !c.lower);

    loop.RunFor(0.4);
    EXPECT_FLOAT_EQ(live.PopupY(), c.restY) << "the slide takes 0.4 s";
    EXPECT_LT(live.Alpha(), 1);
    EXPECT_EQ(modal->becameActive, 0) << "the appear step waits for the fade";
    // The total is now 0.5 s, the end of the fade.
    loop.RunFor(0.1);
    EXPECT_FLOAT_EQ(live.Alpha(), 1);
    EXPECT_EQ(modal->becameActive, 1);
    // The lower kind has no backdrop, so there is no material to look at.
    if (live.background) {
        auto material = live.background->Material();
        EXPECT_EQ(material->GetColor(UI::Components::BlurredBackground::ColorProp),
                  live.background->TargetColor());
    }

    // Taps the last button. For the lower kind that is the second of two, which shows that the
    // additional button is connected as well.
    ui.Tap(live.closeButtons.back());
    EXPECT_EQ(modal->closePresses, 1);
    // The queue lets the modal go at once, while its object lives on until the fade-out ends:
    // alive after 0.4 s, gone after 0.55 s.
    EXPECT_EQ(modals->QueueSize(), 0);
    loop.RunFor(0.4);
    EXPECT_FLOAT_EQ(live.PopupY(), -136);
    EXPECT_TRUE(modal.IsAlive()) << "released once its fade has ended";
    loop.RunFor(0.15);
    EXPECT_FALSE(modal.IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Appearance,
                         ::testing::Values(AppearCase{"Ordinary", false, 0}, AppearCase{"Lower", true, -40}),
                         [](const auto& info) { return std::string(info.param.name); });

// The blur size of the backdrop goes from 0 to 4 and back within the modal's own half second. Here
// the modal is taken off by code and not by a button, so the hiding does not depend on a press.
TEST_F(DefaultModals, TheBackdropShowsAndHidesWithThePopup) {
    auto modal = modals->Enqueue<PlainModal>();
    auto live = LiveModal::Of(modal);
    auto material = live.background->Material();
    const int size = UI::Components::BlurredBackground::SizeProp;
    EXPECT_FLOAT_EQ(material->GetFloat(size), 0);
    loop.RunFor(0.5);
    EXPECT_FLOAT_EQ(material->GetFloat(size), 4);
    modals->Dequeue(modal);
    loop.RunFor(0.5);
    EXPECT_FLOAT_EQ(material->GetFloat(size), 0);
}

// The close comes 0.2 s into the appearance, with slide and fade both unfinished. The fade-out
// must replace the fade-in; if both ran on, they would write the same alpha against each other.
TEST_F(DefaultModals, AModalClosedWhileAppearingLeavesAtOnce) {
    auto modal = modals->Enqueue<PlainModal>();
    auto live = LiveModal::Of(modal);
    loop.RunFor(0.2);
    ui.Tap(live.closeButtons.front());
    EXPECT_EQ(modals->QueueSize(), 0);
    loop.RunFor(0.45);
    EXPECT_FLOAT_EQ(live.PopupY(), -136);
    EXPECT_LT(live.Alpha(), 0.05f) << "the fade-out has taken over from the fade-in";
    loop.RunFor(0.1);
    EXPECT_FALSE(modal.IsAlive());
}

// Closing must remove the modal that was pressed, not whichever is in front. The second press
// comes when the next modal is already current, and taking off the front of the queue would close
// that one by mistake.
TEST_F(DefaultModals, AClosePressedAgainWhileFadingOutLeavesTheNextModalAlone) {
    auto first = modals->Enqueue<PlainModal>();
    auto second = modals->Enqueue<OtherModal>();
    loop.RunFor(0.5);
    auto close = LiveModal::Of(first).closeButtons.front();
    ui.Tap(close);
    EXPECT_EQ(modals->Current().Identity(), second.Identity());
    ui.Tap(close);  // the first one still shows its button while it fades out
    EXPECT_EQ(first->closePresses, 2);
    EXPECT_EQ(modals->QueueSize(), 1);
    EXPECT_EQ(modals->Current().Identity(), second.Identity());
    // Gives the second modal its full half second to appear, undisturbed by the late press.
    loop.RunFor(0.6);
    EXPECT_FLOAT_EQ(LiveModal::Of(second).Alpha(), 1);
    EXPECT_EQ(second->becameActive, 1);
}

TEST_F(DefaultModals, WithoutCloseButtonsOnlyItsOwnCodeClosesIt) {
    auto silent = MakeQueue({ModalTemplate<PlainModal>("Modals/Silent", {.closeButtons = 0})}, "Silent");
    auto modal = silent->Enqueue<PlainModal>();
    loop.RunFor(0.5);
    EXPECT_TRUE(LiveModal::Of(modal).closeButtons.empty());
    // The tap lands on the body of the popup. With no close button to receive it, the modal stays
    // in its queue.
    ui.Tap(LiveModal::Of(modal).popup);
    EXPECT_EQ(silent->QueueSize(), 1);
}

}  // namespace
}  // namespace ModalsTest
