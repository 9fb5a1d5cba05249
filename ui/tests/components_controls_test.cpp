// The fading button and the three two-state controls, driven by taps through the event system.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "components_test_world.h"
#include "engine/ui/canvas_group.h"
#include "ui/components/checkbox.h"
#include "ui/components/fading_button.h"
#include "ui/components/switch.h"
#include "ui/components/toggle_button.h"

namespace ComponentsTest {
namespace {

using UI::Components::Checkbox;
using UI::Components::FadingButton;
using UI::Components::Switch;
using UI::Components::ToggleButton;

// ---- FadingButton

struct FadeCase {
    const char* name;
    bool withGroup;
    std::vector<bool> shows;  // true: Show, false: Hide, each 0.1 s after the last
    // The expected state after the last fade. The alpha below is compared only in cases that have
    // a group.
    bool active, enabled;
    float alpha;
};

class Fading : public World, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fading, EndsShownOrHidden) {
    const FadeCase& c = GetParam();
    auto button = MakeButton("Fading", canvas, {0, 0, 100, 100});
    Engine::Ref<Engine::UI::CanvasGroup> group;
    if (c.withGroup) group = button->GameObject().AddComponent<Engine::UI::CanvasGroup>();
    auto fading = button->GameObject().AddComponent<FadingButton>();
    EXPECT_EQ(fading->ButtonComponent(), button) << "the button of its own object";

    Async::Task<> last;
    for (bool show : c.shows) {
        // Each call lasts 0.3 s but the next comes after 0.1 s, so an earlier fade is cut off by a
        // later one. Only the last task is kept.
        last = show ? fading->Show(0.3f) : fading->Hide(0.3f);
        loop.RunFor(0.1);
    }
    // Together with the 0.1 s in the loop, the last fade gets 0.4 s for its 0.3 s.
    loop.RunFor(0.3);
    EXPECT_TRUE(last.IsCompleted());
    EXPECT_EQ(button->GameObject().ActiveSelf(), c.active);
    EXPECT_EQ(button->Enabled(), c.enabled);
    if (group) {
        EXPECT_FLOAT_EQ(group->Alpha(), c.alpha);
    }
}

// With a group, Hide ends with the object inactive and the button disabled. Without one, the
// object stays active and just the button is disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fading,
    ::testing::Values(FadeCase{"Hide", true, {false}, false, false, 0},
                      FadeCase{"HideThenShow", true, {false, true}, true, true, 1},
                      FadeCase{"ShowThenHide", true, {true, false}, false, false, 0},
                      FadeCase{"HideThenShowWithoutGroup", false, {false, true}, true, true, 1},
                      FadeCase{"HideWithoutGroupStaysActive", false, {false}, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, AFadingButtonWithoutAGroupCompletesAtOnce) {
    auto button = MakeButton("Plain", canvas, {0, 0, 100, 100});
    auto fading = button->GameObject().AddComponent<FadingButton>();
    // No frame runs here, so the duration of 1 s must be ignored when there is no alpha to fade.
    EXPECT_TRUE(fading->Hide(1).IsCompleted());
    EXPECT_TRUE(fading->Show(1).IsCompleted());
}

TEST_F(World, AFadeStartsFromItsEdgeWhateverTheAlphaWas) {
    auto button = MakeButton("Fading", canvas, {0, 0, 100, 100});
    auto group = button->GameObject().AddComponent<Engine::UI::CanvasGroup>();
    auto fading = button->GameObject().AddComponent<FadingButton>();
    // A value that is neither edge, so the jump to 0 made by Show can be seen.
    group->SetAlpha(0.7f);
    auto shown = fading->Show(1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    loop.RunFor(0.5);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_LT(group->Alpha(), 1);
    // Halfway through the show, Hide jumps to 1 and fades from there, not from the current alpha.
    // The task of the show completes as well, or code awaiting it would hang.
    auto hidden = fading->Hide(1);
    EXPECT_TRUE(shown.IsCompleted()) << "a stopped fade ends its wait";
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

// ---- ToggleButton

TEST_F(World, AToggleButtonPublishesItsNewStateBeforeItSwapsItsContents) {
    auto button = MakeButton("Toggle", canvas, {0, 0, 100, 100});
    auto on = Engine::GameObject::Create("On", button->Transform());
    auto off = Engine::GameObject::Create("Off", button->Transform());
    // Matches the off state in which the toggle starts.
    on->SetActive(false);
    auto toggle = button->GameObject().AddComponent<ToggleButton>(button, on, off);
    std::vector<std::string> seen;
    // Records the new state together with what is visible at that very moment. On the first tap it
    // sees true while the On object is still hidden, which proves that publishing comes before the
    // swap.
    auto subscription = toggle->OnStateChange().Subscribe([&](const bool& status) {
        seen.push_back(std::string(status ? "true" : "false") +
                       (on->ActiveSelf() ? " on shown" : " on hidden"));
    });

    ui.Tap(button);
    ui.Tap(button);
    EXPECT_THAT(seen, ::testing::ElementsAre("true on hidden", "false on shown"));
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());

    // The contents follow, but the count stays at the two entries left by the taps.
    toggle->SetState(true);
    EXPECT_EQ(seen.size(), 2u) << "SetState publishes nothing";
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    // The subscriber refers to local variables, so it is detached before they go out of scope.
    subscription->Dispose();
}

// ---- Checkbox

class Checkboxes : public World {
  protected:
    // Each call replaces button and mark, so the helpers below speak of the latest checkbox, while
    // announced collects from all checkboxes made in the test.
    Engine::Ref<Checkbox> Make(bool initiallyActive) {
        button = MakeButton("Checkbox", canvas, {0, 0, 100, 100});
        mark = MakeImage("Check", button, {25, 25, 50, 50});
        auto box = button->GameObject().AddComponent<Checkbox>(initiallyActive, button, mark);
        box->OnStatusChange().AddListener([this](bool status) { announced.push_back(status); });
        return box;
    }
    float MarkScale() const { return mark->Transform().LocalScale().x; }
    bool MarkShown() const { return mark->GameObject().ActiveSelf(); }

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Image> mark;
    std::vector<bool> announced;
};

TEST_F(Checkboxes, StartsInItsInitialStateSilently) {
    EXPECT_TRUE(Make(true)->IsActive());
    EXPECT_TRUE(MarkShown());
    EXPECT_FALSE(Make(false)->IsActive());
    EXPECT_FALSE(MarkShown());
    EXPECT_TRUE(announced.empty());
}

TEST_F(Checkboxes, ATapAnnouncesFirstThenPopsTheMarkIn) {
    auto box = Make(false);
    ui.Tap(button);
    EXPECT_THAT(announced, ::testing::ElementsAre(true));
    EXPECT_TRUE(MarkShown());
    // Read before the animation has had time to finish: the mark is already active but not yet at
    // full size.
    EXPECT_LT(MarkScale(), 1) << "growing from 0";
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(MarkScale(), 1);
    EXPECT_TRUE(MarkShown());

    ui.Tap(button);
    // The mark has to stay active while it shrinks, so it is looked at after the animation and not
    // right after the tap.
    loop.RunFor(0.3);
    EXPECT_THAT(announced, ::testing::ElementsAre(true, false));
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(MarkShown()) << "hidden once the mark has shrunk";
}

TEST_F(Checkboxes, ASecondQuickTapReversesFromFullSize) {
    Make(false);
    ui.Tap(button);
    // Too short for the grow to finish, so the second tap interrupts it.
    loop.RunFor(0.1);
    ui.Tap(button);  // the grow is stopped and the mark shrinks from 1
    // The mark jumps to full size before it shrinks; the tolerance leaves room for the shrink
    // having begun.
    EXPECT_NEAR(MarkScale(), 1, 0.1f);
    loop.RunFor(0.3);
    EXPECT_FALSE(MarkShown());
    EXPECT_FLOAT_EQ(MarkScale(), 0);
}

struct StatusCase {
    const char* name;
    // The starting state, then the three arguments of SetStatus in their order. The next line
    // holds what is expected.
    bool initial, isActive, silent, animated;
    bool announced, animates;
};

class CheckboxStatus : public Checkboxes, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CheckboxStatus, AnnouncesAndAnimatesOnlyRealChanges) {
    const StatusCase& c = GetParam();
    auto box = Make(c.initial);
    box->SetStatus(c.isActive, c.silent, c.animated);
    EXPECT_EQ(!announced.empty(), c.announced);
    // No frame has run since the call, so a scale below 1 means that a grow has just begun from 0.
    // A change without animation leaves the scale at 1 and switches the mark on or off.
    EXPECT_EQ(MarkScale() < 1, c.animates);
    loop.RunFor(0.35);
    EXPECT_EQ(box->IsActive(), c.isActive);
    EXPECT_EQ(MarkShown(), c.isActive);
}

// The animated change goes from off to on, since a shrink starts at 1 and would not show in a
// check made right after the call. Setting the same state neither announces nor animates, even
// when both are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckboxStatus,
    ::testing::Values(StatusCase{"SameStateLoud", true, true, false, true, false, false},
                      StatusCase{"NewStateSilent", false, true, true, false, false, false},
                      StatusCase{"NewStateSilentAnimated", false, true, true, true, false, true},
                      StatusCase{"NewStateLoudStill", true, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Switch

class Switches : public World {
  protected:
    Engine::Ref<Switch> Make(bool initiallyActive) {
        button = MakeButton("Switch", canvas, {0, 0, 100, 50});
        background = MakeImage("On", button, {0, 0, 100, 50});
        background->SetColor({1, 1, 1, 0});
        // The image covers the whole button, so it is kept out of raycasts and leaves the taps to
        // the button.
        background->SetRaycastTarget(false);
        handle = MakeRect("Handle", button, {0, 0, 20, 20});
        // The handle's place in the off state; on is expected at the mirrored x of 14. The look is
        // set up before the component is added.
        handle->SetAnchoredPosition({-14, 0});
        return button->GameObject().AddComponent<Switch>(initiallyActive, background, handle, button);
    }
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::RectTransform> handle;
};

TEST_F(Switches, ATapSlidesTheHandleAndFadesTheBackground) {
    auto toggle = Make(false);
    ui.Tap(button);
    EXPECT_TRUE(toggle->IsActive());
    // Uses the duration of the switch itself, so the test keeps up when that value changes.
    loop.RunFor(Switch::ANIMATION_DURATION);
    EXPECT_EQ(handle->AnchoredPosition(), Engine::Vector2(14, 0));
    EXPECT_FLOAT_EQ(background->Color().a, 1);
    ui.Tap(button);
    loop.RunFor(Switch::ANIMATION_DURATION);
    EXPECT_FALSE(toggle->IsActive());
    EXPECT_EQ(handle->AnchoredPosition(), Engine::Vector2(-14, 0));
    EXPECT_FLOAT_EQ(background->Color().a, 0);
}

TEST_F(Switches, StartsOnAtOnceAndLeavesTheLookAloneForTheCurrentState) {
    auto toggle = Make(true);
    EXPECT_TRUE(toggle->IsActive());
    EXPECT_EQ(handle->AnchoredPosition(), Engine::Vector2(14, 0));
    EXPECT_EQ(background->Color(), Engine::Color(1, 1, 1, 1));

    // A place that belongs to neither state, so any move of the handle by the next call would
    // show.
    handle->SetAnchoredPosition({0, 5});
    toggle->SetStatus(true, false);
    EXPECT_EQ(handle->AnchoredPosition(), Engine::Vector2(0, 5));
}

}  // namespace
}  // namespace ComponentsTest
