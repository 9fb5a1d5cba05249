/*
 * Plays scripted taps, drags and mouse moves against a small simulated UI and checks which
 * listeners run, and in what order. Fixtures build a canvas with known rectangles, and listeners
 * append short strings to a journal that the tests compare. Input queued on script takes effect
 * when ui.Flush() or a frame of loop plays it, so expectations must follow that call; ui.Tap,
 * ui.TapAt and ui.Drag play theirs themselves. The first tests look at button clicks and at what
 * covers a button, the later ones at raw pointer events along a parent and its child.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/ui_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"

using namespace Engine;
using namespace Engine::UI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

// Writes every pointer event the object receives as "<label>.<event>".
void Record(GameObject& object, Journal& journal, const std::string& label) {
    auto trigger = object.AddComponent<EventTrigger>();
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerEnter, "enter"},  {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},    {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"},  {EventTriggerType::InitializePotentialDrag, "initDrag"},
        {EventTriggerType::BeginDrag, "beginDrag"}, {EventTriggerType::Drag, "drag"},
        {EventTriggerType::EndDrag, "endDrag"},     {EventTriggerType::Drop, "drop"},
    };
    for (const auto& [type, name] : kinds) {
        // Drag entries alone carry the pointer's y, cut to a whole number, so a drag at y 210
        // reads "child.drag210" and tests can see which moves were reported.
        const bool withY = type == EventTriggerType::Drag;
        trigger->On(type).AddListener(
            [&journal, label, event = std::string(name), withY](PointerEventData& e) {
                journal.push_back(label + "." + event + (withY ? std::to_string(int(e.position.y)) : ""));
            });
    }
}

class EventsTest : public UiTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        // The button spans x 100..300 and y 100..200, so (150, 150) hits it while (50, 50) and
        // (600, 600) miss.
        button = MakeButton("Button", canvas, {100, 100, 200, 100});
        button->OnClick().AddListener([this] { clicks.push_back("button"); });
    }

    Ref<Canvas> canvas;
    Ref<Button> button;
    Journal clicks;
};

TEST_F(EventsTest, TapCallsClickListenersInInsertionOrder) {
    button->OnClick().AddListener([this] { clicks.push_back("second"); });
    button->OnClick().AddListener([this] { clicks.push_back("third"); });
    ui.Tap(button);
    EXPECT_THAT(clicks, ElementsAre("button", "second", "third"));
    ui.TapAt({50, 50});
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(EventsTest, ReleaseOutsideThePressedButtonDoesNotClick) {
    // Press, move and release fall in separate frames, so the pointer is seen away from the button
    // before it is released. A click needs the release over the object that was pressed.
    script->Press(0, {150, 150}).NextFrame().Move(0, {600, 600}).NextFrame().Release(0, {600, 600});
    ui.Flush();
    EXPECT_THAT(clicks, IsEmpty());
}

// What lies over or around the button decides whether a tap reaches it.
struct CoverCase {
    const char* name;
    std::function<void(EventsTest&)> arrange;
    bool clicked;
};

class EventsCoverTest : public EventsTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(EventsCoverTest, DecidesWhetherTheTapReachesTheButton) {
    GetParam().arrange(*this);
    ui.Tap(button);
    EXPECT_EQ(clicks.size(), GetParam().clicked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventsCoverTest,
    ::testing::Values(
        CoverCase{"Nothing", [](EventsTest&) {}, true},
        CoverCase{"OverlayImageLaterSibling",
                  [](EventsTest& t) {
                      // Created after the button under the same canvas, so it lies on top, and the
                      // image takes the hit although it has no click handler.
                      EventsTest::MakeImage("Overlay", t.canvas, {0, 0, 1000, 1000});
                  },
                  false},
        CoverCase{
            "OverlayImageEarlierSiblingIsBelow",
            [](EventsTest& t) {
                EventsTest::MakeImage("Under", t.canvas, {0, 0, 1000, 1000})->Transform().SetAsFirstSibling();
            },
            true},
        CoverCase{"OverlayThatIsNoRaycastTarget",
                  [](EventsTest& t) {
                      EventsTest::MakeImage("Overlay", t.canvas, {0, 0, 1000, 1000})->SetRaycastTarget(false);
                  },
                  true},
        CoverCase{"OverlayPanelInAGroupThatBlocksRaycasts",
                  [](EventsTest& t) {
                      auto panel = EventsTest::MakeRect("Panel", t.canvas, {0, 0, 1000, 1000});
                      panel->GameObject().AddComponent<CanvasGroup>();
                      EventsTest::MakeImage("Backdrop", panel, {0, 0, 1000, 1000});
                  },
                  false},
        CoverCase{"OverlayPanelInAGroupThatLetsRaycastsThrough",
                  [](EventsTest& t) {
                      auto panel = EventsTest::MakeRect("Panel", t.canvas, {0, 0, 1000, 1000});
                      panel->GameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                      EventsTest::MakeImage("Backdrop", panel, {0, 0, 1000, 1000});
                  },
                  true},
        CoverCase{"ButtonInAGroupThatDoesNotBlockRaycasts",
                  [](EventsTest& t) {
                      t.canvas->GameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                  },
                  false},
        CoverCase{"ChildGroupIgnoringAParentThatDoesNotBlock",
                  [](EventsTest& t) {
                      t.canvas->GameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                      // The button's own group still blocks raycasts and no longer combines with
                      // the canvas's group, so the button is hit again.
                      t.button->GameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
                  },
                  true},
        CoverCase{"DisabledGroupDoesNotCount",
                  [](EventsTest& t) {
                      auto group = t.canvas->GameObject().AddComponent<CanvasGroup>();
                      group->SetBlocksRaycasts(false);
                      group->SetEnabled(false);
                  },
                  true},
        CoverCase{"HigherCanvasOnTop",
                  [](EventsTest& t) {
                      // The second argument is the sorting order: 5 places this canvas above the
                      // fixture's, and -5 in the next case places one below it, although both are
                      // created later.
                      auto top = t.MakeCanvas("Top", 5);
                      EventsTest::MakeImage("Overlay", top, {0, 0, 1000, 1000});
                  },
                  false},
        CoverCase{"LowerCanvasBelow",
                  [](EventsTest& t) {
                      auto bottom = t.MakeCanvas("Bottom", -5);
                      EventsTest::MakeImage("Overlay", bottom, {0, 0, 1000, 1000});
                  },
                  true},
        CoverCase{"HigherCanvasWithItsRaycasterOff",
                  [](EventsTest& t) {
                      auto top = t.MakeCanvas("Top", 5);
                      EventsTest::MakeImage("Overlay", top, {0, 0, 1000, 1000});
                      // The overlay is still there, but the graphics of a canvas are hit through
                      // its raycaster, so the tap falls through to the canvas below.
                      top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
                  },
                  true},
        CoverCase{"ButtonCanvasRaycasterOff",
                  [](EventsTest& t) { t.canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
                  false},
        CoverCase{"OverlayInANestedCanvasSortedAbove",
                  [](EventsTest& t) {
                      auto nested = EventsTest::MakeRect("Nested", t.canvas, {0, 0, 1000, 1000});
                      // As first sibling the overlay would lie beneath the button; the overridden
                      // sorting order of 1 is what lifts it above, so the case fails if nested
                      // sorting is ignored.
                      nested->SetAsFirstSibling();
                      auto c = nested->GameObject().AddComponent<Canvas>();
                      c->SetOverrideSorting(true);
                      c->SetSortingOrder(1);
                      nested->GameObject().AddComponent<GraphicRaycaster>();
                      EventsTest::MakeImage("Overlay", nested, {0, 0, 1000, 1000});
                  },
                  false},
        CoverCase{"NotInteractable", [](EventsTest& t) { t.button->SetInteractable(false); }, false},
        CoverCase{
            "GroupNotInteractable",
            [](EventsTest& t) { t.canvas->GameObject().AddComponent<CanvasGroup>()->SetInteractable(false); },
            false},
        CoverCase{"ButtonComponentDisabled", [](EventsTest& t) { t.button->SetEnabled(false); }, false},
        CoverCase{"ButtonObjectInactive", [](EventsTest& t) { t.button->GameObject().SetActive(false); },
                  false},
        CoverCase{"ImageOfAChildWithoutHandlerBubblesUp",
                  [](EventsTest& t) {
                      // The icon lies over the middle of the button and takes the hit, but it has
                      // no click handler, so the click climbs to its parent, the button.
                      EventsTest::MakeImage("Icon", t.button, {50, 25, 100, 50});
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The hits are the first tap, (650, 650) after the move, the tap at half scale and (575, 700)
// after the turn, which makes 4; the other three taps miss.
TEST_F(EventsTest, WidgetIsHitWhereItIsNowAfterMovingScalingOrTurning) {
    ui.Tap(button);
    button->RectTransform().SetAnchoredPosition({600, 600});
    ui.TapAt({150, 150});
    ui.TapAt({650, 650});
    canvas->GetComponent<RectTransform>()->SetLocalScale({0.5f, 0.5f, 1});
    ui.TapAt({650, 650});
    ui.Tap(button);
    // Turned a quarter about its corner at (600, 600): it now covers x 550..600, y 600..800 in
    // canvas units.
    canvas->GetComponent<RectTransform>()->SetLocalScale({1, 1, 1});
    button->RectTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ui.TapAt({575, 700});
    ui.TapAt({650, 650});
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(EventsTest, DisabledButtonLetsTheClickGoToAHandlerAbove) {
    auto panel = MakeRect("Panel", canvas, {0, 0, 1000, 1000});
    auto inner = MakeButton("Inner", panel, {100, 100, 200, 100});
    auto parentTrigger = panel->GameObject().AddComponent<EventTrigger>();
    parentTrigger->On(EventTriggerType::PointerClick).AddListener([this](PointerEventData&) {
        clicks.push_back("panel");
    });
    inner->OnClick().AddListener([this] { clicks.push_back("inner"); });

    ui.Tap(inner);
    inner->SetInteractable(false);
    ui.Tap(inner);
    inner->SetEnabled(false);
    ui.Tap(inner);
    // Enabled, the button takes the click even when it ignores it; disabled, the panel gets it.
    EXPECT_THAT(clicks, ElementsAre("inner", "panel"));
}

TEST_F(EventsTest, ClickFromCodeBehavesLikeATap) {
    button->Click();
    button->SetInteractable(false);
    button->Click();
    button->SetInteractable(true);
    button->SetEnabled(false);
    button->Click();
    // Invoke runs the listeners directly, without the checks on interactable and enabled that stop
    // Click, so the result has two entries: the first Click and this call.
    button->OnClick().Invoke();
    EXPECT_THAT(clicks, ElementsAre("button", "button"));
}

TEST_F(EventsTest, ListenersChangedDuringDispatchTakeEffectFromTheNextClick) {
    Journal calls;
    Button::ButtonClickedEvent::Listener late = [&calls] { calls.push_back("late"); };
    // Declared before it is assigned, so that the lambda can capture it by reference and remove
    // itself.
    Button::ButtonClickedEvent::Listener once;
    once = [&] {
        calls.push_back("once");
        button->OnClick().RemoveListener(once);
        button->OnClick().RemoveListener(late);
        button->OnClick().AddListener([&calls] { calls.push_back("added"); });
    };
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener(once);
    button->OnClick().AddListener(late);

    // The first listener removes itself and "late" and adds "added" while the click is being
    // delivered. This click still runs the list as it stood at its start; the next one runs just
    // "added".
    ui.Tap(button);
    EXPECT_THAT(calls, ElementsAre("once", "late"));
    calls.clear();
    ui.Tap(button);
    EXPECT_THAT(calls, ElementsAre("added"));

    calls.clear();
    // The list becomes "added", "clearer", "after". Clearing it in the middle still lets "after"
    // run; the following tap finds no listeners, so calls stays at 3 entries.
    button->OnClick().AddListener([&] {
        calls.push_back("clearer");
        button->OnClick().RemoveAllListeners();
    });
    button->OnClick().AddListener([&calls] { calls.push_back("after"); });
    ui.Tap(button);
    EXPECT_THAT(calls, ElementsAre("added", "clearer", "after"));
    ui.Tap(button);
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
    EXPECT_EQ(calls.size(), 3u);
}

// Parent and child both record, so the journal shows which events travel up the chain. The child's
// image spans 100..300 in x and y with its centre at (200, 200); the parent is a bare rect without
// a graphic and can't be hit by itself.
class PointerEventsTest : public UiTest::UiWorld {
  protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        auto parentRect = MakeRect("Parent", canvas, {0, 0, 1000, 1000});
        Record(parentRect->GameObject(), journal, "parent");
        auto childImage = MakeImage("Child", parentRect, {100, 100, 200, 200});
        Record(childImage->GameObject(), journal, "child");
        child = childImage->GameObject();
    }

    Ref<Canvas> canvas;
    Ref<GameObject> child;
    Journal journal;
};

// Enter and exit go to the child and then to its parent, while the other events go to the nearest
// handler alone. The exits come because a lifted finger no longer hovers over anything.
TEST_F(PointerEventsTest, TapSendsEnterDownUpClickExitToTheTopmostHandler) {
    ui.Tap(child);
    EXPECT_THAT(journal, ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag",
                                     "child.up", "child.click", "child.exit", "parent.exit"));
}

TEST_F(PointerEventsTest, MovementBelowTheThresholdIsNoDrag) {
    events.SetPixelDragThreshold(10);
    // Three steps of 3 px end 9 px from the press, one short of the threshold, so neither
    // beginDrag nor drag is sent and the release still clicks.
    ui.Drag(child, {0, 0}, {0, 9}, 3);
    EXPECT_THAT(journal, ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag",
                                     "child.up", "child.click", "child.exit", "parent.exit"));
}

TEST_F(PointerEventsTest, DragPastTheThresholdBeginsThenDragsAndEnds) {
    // A distance equal to the threshold counts: 205 is 5 px away and reports nothing, while 210 is
    // 10 px away and yields both beginDrag and the first drag.
    events.SetPixelDragThreshold(10);
    // Centre at y 200: the moves reach 205, 210, 215, 220. The child handles its own drag, so its
    // press stays and the release over it still clicks it.
    ui.Drag(child, {0, 0}, {0, 20}, 4);
    EXPECT_THAT(journal,
                ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag", "child.beginDrag",
                            "child.drag210", "child.drag215", "child.drag220", "child.up", "child.click",
                            "child.drop", "child.endDrag", "child.exit", "parent.exit"));
}

TEST_F(PointerEventsTest, DragOntoAnotherObjectMovesHoverAndDropsThere) {
    // This image spans x 600..800, so the single 500 px move from x 200 lands inside it at 700.
    // The parent holds both images and so gets neither an exit nor a second enter until the finger
    // lifts.
    auto other = MakeImage("Other", child->Transform().Parent(), {600, 100, 200, 200});
    Record(other->GameObject(), journal, "other");
    ui.Drag(child, {0, 0}, {500, 0}, 1);
    // The drag stays with the child; hover follows the pointer; the drop goes to what is under it,
    // and the release away from the child does not click it.
    EXPECT_THAT(journal, ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag",
                                     "child.exit", "other.enter", "child.beginDrag", "child.drag200",
                                     "child.up", "other.drop", "child.endDrag", "other.exit", "parent.exit"));
}

TEST_F(PointerEventsTest, ReleaseOverNothingEndsTheDragWithoutDropOrClick) {
    // The pointer ends at (700, 200), inside the parent's rect but over no graphic, so both
    // objects are exited before the drag begins and the release adds no further exit.
    ui.Drag(child, {0, 0}, {500, 0}, 1);
    EXPECT_THAT(journal,
                ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag", "child.exit",
                            "parent.exit", "child.beginDrag", "child.drag200", "child.up", "child.endDrag"));
}

TEST_F(PointerEventsTest, MouseHoverEntersAndExitsAlongTheChain) {
    script->MouseMove({150, 150}).NextFrame().MouseMove({600, 600}).NextFrame().MouseMove({-50, -50});
    ui.Flush();
    EXPECT_THAT(journal, ElementsAre("child.enter", "parent.enter", "child.exit", "parent.exit"));
}

TEST_F(PointerEventsTest, MouseClickWithTheLeftButton) {
    script->MouseMove({150, 150})
        .NextFrame()
        .MouseDown(Input::MouseButton::Left, {150, 150})
        .NextFrame()
        .MouseUp(Input::MouseButton::Left, {150, 150});
    ui.Flush();
    EXPECT_THAT(journal, ElementsAre("child.enter", "parent.enter", "child.down", "child.initDrag",
                                     "child.up", "child.click"));
}

TEST_F(PointerEventsTest, IsPointerOverGameObjectFollowsEachFinger) {
    script->Press(0, {150, 150}).Press(1, {500, 500});
    loop.RunFrame();
    // The parent rect has no graphic: only the child's area is UI.
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    EXPECT_FALSE(events.IsPointerOverGameObject(1));
    EXPECT_FALSE(events.IsPointerOverGameObject(2));
    // The finger's next point, (160, 160), would still be inside the child, so it is the inactive
    // object that makes the answer false.
    child->SetActive(false);
    script->Move(0, {160, 160});
    loop.RunFrame();
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    script->Release(0, {160, 160}).Release(1, {500, 500});
    loop.RunFrame();
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_EQ(events.GetPointerData(0), nullptr);
}

TEST_F(PointerEventsTest, DestroyingTheTargetMidPressSendsNothingToIt) {
    script->Press(0, {150, 150});
    loop.RunFrame();
    DestroyImmediate(*child);
    // Drops the entries of the press, so what remains comes after the destruction. The parent is
    // still hovered and gets its exit when the finger lifts.
    journal.clear();
    script->Release(0, {150, 150});
    loop.RunFrame();
    EXPECT_THAT(journal, ElementsAre("parent.exit"));
}

TEST_F(PointerEventsTest, DisabledEventSystemSendsNothing) {
    events.SetEnabled(false);
    ui.Tap(child);
    EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
