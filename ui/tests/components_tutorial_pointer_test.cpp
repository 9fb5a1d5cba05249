// The tutorials' hand pointer and dimming frame, driven on the virtual clock and tapped through
// the event system.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "async/cancellation.h"
#include "engine/log.h"
#include "engine/objects/instantiate.h"
#include "engine/ui/canvas_group.h"
#include "ui/components/tutorial_overlay.h"
#include "ui/components/tutorial_pointer_wrapper.h"
#include "ui/components/tutorial_templates.h"
#include "widgets_test_world.h"

using namespace Engine;
using ::UI::Components::TutorialOverlay;
using ::UI::Components::TutorialPointerWrapper;

namespace {

// Shared by the pointer and the overlay tests. The helpers read the hand in two layers: the
// container carries position and scale, while the hand image inside it carries rotation, colour
// and its own small offset. A check on the wrong layer would miss the movement.
class TutorialPointerTest : public WidgetsTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas();
        first = MakeButton("PlayButton", canvas, {200, 300, 160, 100});
        second = MakeButton("ShopButton", canvas, {600, 700, 160, 100});
        // Walks over the addresses of the members, so that the click handler can tell the buttons
        // apart by comparing pointers. The handlers capture those addresses and the fixture
        // itself, which therefore has to outlive any tap.
        for (auto* button : {&first, &second}) {
            auto rect = (*button)->GetComponent<RectTransform>();
            rect->SetPivot({0.5f, 0.5f});
            // Shifting by half of 160 x 100 makes up for the pivot moving to the centre. The first
            // button then has its position at (280, 350) and the second at (680, 750), the points
            // the tests below expect the pointer to reach.
            rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2{80, 50});
            (*button)->OnClick().AddListener(
                [this, button] { ++(button == &first ? firstClicks : secondClicks); });
        }
        auto object = Instantiate(::UI::Components::Templates::TutorialPointer(), canvas->Transform());
        pointer = object->GetComponent<TutorialPointerWrapper>();
        container = object->Transform().GetChild(0).GetComponent<RectTransform>();
        // The argument true includes inactive objects in the search. The container starts hidden,
        // so the hand inside it would not be found otherwise.
        hand = container->GetComponentInChildren<Engine::UI::Image>(true);
        loop.RunFrame();
    }

    Ref<Transform> First() const { return Ref<Transform>(first->Transform()); }
    Ref<Transform> Second() const { return Ref<Transform>(second->Transform()); }
    // Tells whether the container is active and nothing about its size: a hand shrunk to scale 0
    // still counts as shown.
    bool Shown() const { return container->GameObject().ActiveInHierarchy(); }
    float Scale() const { return container->LocalScale().x; }
    Vector2 At() const {
        const Vector3 p = container->Position();
        return {p.x, p.y};
    }
    // Position of the hand inside its container. The tap animation moves the hand here while At()
    // stays where it is.
    Vector2 HandAt() const { return hand->GetComponent<RectTransform>()->AnchoredPosition(); }

    LogCapture log;
    Ref<Engine::UI::Canvas> canvas;
    Ref<Engine::UI::Button> first, second;
    int firstClicks = 0, secondClicks = 0;
    Ref<TutorialPointerWrapper> pointer;
    Ref<RectTransform> container;
    Ref<Engine::UI::Image> hand;
};

// The limit itself does not match, since the distance must be strictly below the tolerance.
MATCHER_P2(Near, point, tolerance, "") {
    return Vector2::Distance(arg, point) < tolerance;
}

TEST_F(TutorialPointerTest, StartsHidden) {
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(pointer->IsActive());
}

// Follows one show through its phases on the virtual clock: waiting, growing, pressing and
// following. The target is announced as soon as Show is called, but the attachment is logged after
// the delay.
TEST_F(TutorialPointerTest, AfterTheDelayTheHandGrowsOnTheTargetAndPressesItWhileFollowing) {
    pointer->Show(First(), false, false, 0.5f);
    EXPECT_TRUE(pointer->IsActive());
    EXPECT_TRUE(log.Contains(LogType::Error, "[Tutorial] new target is PlayButton"));
    loop.RunFor(0.4);
    EXPECT_FALSE(Shown()) << "still waiting";
    // Brings the total to 0.55 s, just past the 0.5 s delay. The hand is already on the target but
    // has barely begun to grow, hence the small scale expected below.
    loop.RunFor(0.15);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(log.Contains(LogType::Log, "[Tutorial] attached to = PlayButton"));
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f));
    EXPECT_LT(Scale(), 0.5f);
    loop.RunFor(0.5);  // grown
    // The press: to 1 in 0.25 s, to 0.75 in 0.5 s, back in 0.25 s, over and over.
    for (int press = 0; press < 2; ++press) {
        float smallest = 1, largest = 0;
        // Sixty frames make one second, the length of a whole press. The smallest and largest
        // scale are therefore met whatever phase the loop starts in, and the second round proves
        // that the press repeats.
        for (int frame = 0; frame < 60; ++frame) {
            loop.RunFrame();
            smallest = std::min(smallest, Scale());
            largest = std::max(largest, Scale());
        }
        EXPECT_NEAR(smallest, 0.75f, 0.01f) << press;
        EXPECT_NEAR(largest, 1.0f, 0.01f) << press;
    }
    // It follows the target.
    first->GetComponent<RectTransform>()->SetAnchoredPosition({500, 500});
    // One frame is enough, because the pointer takes its target's position again while it is
    // attached.
    loop.RunFrame();
    EXPECT_THAT(At(), Near(Vector2{500, 500}, 0.01f));
    EXPECT_EQ(hand->Transform().EulerAngles(), Vector3::Zero());
}

// The first show is 0.2 s into its 0.5 s delay when the second arrives. The replaced show reports
// its cancellation under its own target's name, and its hand never reaches the first button.
TEST_F(TutorialPointerTest, ANewerShowCallsOffOneStillWaiting) {
    pointer->Show(First(), false, false, 0.5f);
    loop.RunFor(0.2);
    pointer->Show(Second(), false, false, 0.5f);
    loop.RunFrame();
    EXPECT_TRUE(log.Contains(LogType::Error, "[Tutorial] was cancelled for target PlayButton"));
    // Long enough for the second show's own 0.5 s delay, which counts from the second call.
    loop.RunFor(1.2);
    EXPECT_THAT(At(), Near(Vector2{680, 750}, 0.01f));
    EXPECT_FALSE(log.Contains("[Tutorial] attached to = PlayButton"));
}

// Hide must reach a show that has not displayed anything yet. The further second runs well past
// the remaining 0.3 s of the delay, so a show that had survived would have appeared by then.
TEST_F(TutorialPointerTest, HideDuringTheDelayShowsNothing) {
    pointer->Show(First(), false, false, 0.5f);
    loop.RunFor(0.2);
    pointer->Hide();
    EXPECT_FALSE(pointer->IsActive());
    loop.RunFor(1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Contains(LogType::Error, "[Tutorial] was cancelled for target PlayButton"));
}

// Hide has an immediate and a gradual part: IsActive turns false at once, while the hand needs
// time to shrink. The container remains active at scale 0, a state that the path movement test
// further down depends on.
TEST_F(TutorialPointerTest, HideShrinksTheHandAwayAndLetsTheTargetGo) {
    pointer->Show(First(), false, false, 0);
    loop.RunFor(1);
    pointer->Hide();
    EXPECT_FALSE(pointer->IsActive());
    loop.RunFor(0.6);
    EXPECT_EQ(Scale(), 0);
    EXPECT_TRUE(Shown()) << "left active at scale 0";
    // Moves the button after the hide. A pointer still attached would follow it to (500, 500), and
    // a press loop still running would lift the scale off 0.
    first->GetComponent<RectTransform>()->SetAnchoredPosition({500, 500});
    loop.RunFor(1);
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f));
    EXPECT_EQ(Scale(), 0) << "the press loop went with it";
}

// The offset is added to the target's position: (280 + 30, 350 - 40) gives (310, 310). The
// overload without an offset clears the stored one, so the second show lands on the target itself.
TEST_F(TutorialPointerTest, AnOffsetHoldsUntilAPlainShow) {
    pointer->Show(First(), Vector2{30, -40}, false, false, 0);
    loop.RunFor(0.2);
    EXPECT_THAT(At(), Near(Vector2{310, 310}, 0.01f));
    pointer->Show(First(), false, false, 0);
    loop.RunFor(0.2);
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f));
}

// With both flags set, the hand is rotated and plays a tap in place of the press. It also lets go
// of its target once it has grown, so it stays where it appeared.
TEST_F(TutorialPointerTest, FlipYTurnsTheHandAndTapsWhereItAppeared) {
    pointer->Show(First(), true, true, 0);
    loop.RunFor(0.6);
    const Vector3 angles = hand->Transform().LocalEulerAngles();
    EXPECT_NEAR(angles.y, 180, 0.01f);
    EXPECT_NEAR(angles.z, 140, 0.01f);
    EXPECT_TRUE(log.Contains(LogType::Log, "[Tutorial] attached to = PlayButton"));
    // This matcher compares whole messages, unlike the check above it. It needs an entry that ends
    // right after the equals sign, which is how letting go of the target is logged: the same line
    // with no name.
    EXPECT_THAT(log.Messages(LogType::Log), ::testing::Contains("[Tutorial] attached to = "));
    first->GetComponent<RectTransform>()->SetAnchoredPosition({500, 500});
    loop.RunFor(0.5);
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f)) << "detached after growing";
    // The tap: up by 25 in 0.5 s and back in 0.5 s.
    float lowest = 100, highest = -100;
    // Sixty frames cover the 0.5 s up and the 0.5 s back, so both ends of the tap are seen
    // wherever the loop starts.
    for (int frame = 0; frame < 60; ++frame) {
        loop.RunFrame();
        lowest = std::min(lowest, HandAt().y);
        highest = std::max(highest, HandAt().y);
    }
    EXPECT_NEAR(highest, 25, 0.5f);
    EXPECT_NEAR(lowest, 0, 0.5f);
    // The two arguments act on separate axes: the first turns the hand by 180 degrees about y, the
    // second by 140 about z. Together they give the pair of angles checked above.
    EXPECT_EQ(TutorialPointerWrapper::TargetRotation(false, true), (Vector3{0, 0, 140}));
    EXPECT_EQ(TutorialPointerWrapper::TargetRotation(true, false), (Vector3{0, 180, 0}));
}

// The hand lies over the button at this point, so the tap reaches the button because the pointer's
// graphics do not catch it. If they did, a player could not press what the tutorial points at.
TEST_F(TutorialPointerTest, TheHandLetsTapsThroughToWhatItPointsAt) {
    pointer->Show(First(), false, false, 0);
    loop.RunFor(1);
    ui.Tap(first);
    EXPECT_EQ(firstClicks, 1);
}

// The failure is logged and does not reach the caller. IsActive describes the request and not what
// is on screen, so it stays true although no hand appears.
TEST_F(TutorialPointerTest, AMissingTargetIsLoggedAndShowsNothing) {
    pointer->Show(Ref<Transform>(), false, false, 0);
    loop.RunFor(1);
    EXPECT_TRUE(log.Contains(LogType::Error, "[Tutorial] target is null"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[Tutorial] pointer exception "));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(pointer->IsActive()) << "until Hide";
}

// The tour is a loop: grow on the first target in about 0.5 s, then move for 0.5 s and stay for
// 1.25 s, going back to the first target after the last. The waits below are slightly longer than
// these phases so that each check falls inside a stay.
TEST_F(TutorialPointerTest, ATourVisitsTheTargetsInTurnUntilItsTokenIsCancelled) {
    Async::CancellationTokenSource tour;
    auto task = pointer->Show({First(), Second()}, tour.Token(), false, false);
    // Checked before any frame has run: a tour has no delay and shows its hand within the call.
    ASSERT_TRUE(Shown());
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f));
    loop.RunFor(0.55);  // grown, and the next frame
    loop.RunFor(0.55);
    EXPECT_THAT(At(), Near(Vector2{680, 750}, 0.01f)) << "moved on in 0.5 s";
    loop.RunFor(1.25);
    // By now 2.9 s have passed: growing, the move to the second button, the stay there and the
    // move back.
    loop.RunFor(0.55);
    EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f)) << "and back to the first";
    // Hide does not end it.
    pointer->Hide();
    loop.RunFor(2);
    EXPECT_FALSE(task.IsCompleted());
    // A cancellation while it stays ends it normally; one during a move as cancelled.
    loop.RunFor(0.6);
    tour.Cancel();
    // A cancel during a stay is not necessarily noticed within the call, so two frames are allowed
    // for the task to finish.
    loop.RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_NE(task.Status(), Async::TaskStatus::Faulted);
}

TEST_F(TutorialPointerTest, ATourCancelledWhileMovingEndsAsCancelled) {
    Async::CancellationTokenSource tour;
    auto task = pointer->Show({First(), Second()}, tour.Token(), false, false);
    loop.RunFor(0.55);
    // This is 0.2 s into a move of 0.5 s. The status is read straight after Cancel with no frame
    // between, so the cancellation has to travel through the running move at once.
    loop.RunFor(0.2);  // under way to the second target
    tour.Cancel();
    EXPECT_EQ(task.Status(), Async::TaskStatus::Canceled);
}

// With a single target, the next target is the same one again. The moves still take their 0.5 s
// but go nowhere, which is why the position is checked on each frame.
TEST_F(TutorialPointerTest, ATourOfOneTargetPressesItAgainAndAgain) {
    Async::CancellationTokenSource tour;
    auto task = pointer->Show({First()}, tour.Token(), false, false);
    loop.RunFor(0.55 + 0.5);  // grown, then the move onto the same target
    for (int press = 0; press < 2; ++press) {
        float smallest = 1;
        // 105 frames are 1.75 s, one stay plus one move. Each round therefore contains a complete
        // press, whose lowest scale is 0.75.
        for (int frame = 0; frame < 105; ++frame) {  // 1.25 s and the next move
            loop.RunFrame();
            smallest = std::min(smallest, Scale());
            EXPECT_THAT(At(), Near(Vector2{280, 350}, 0.01f));
        }
        EXPECT_NEAR(smallest, 0.75f, 0.01f) << press;
    }
    EXPECT_FALSE(task.IsCompleted());
    tour.Cancel();
}

// Two flows are alive when the object is destroyed: a tour under way and a show waiting out its
// delay. Both have to stop without touching the destroyed pointer and without reporting a failure.
TEST_F(TutorialPointerTest, ADestroyedPointerEndsItsFlowsQuietly) {
    Async::CancellationTokenSource tour;
    auto task = pointer->Show({First(), Second()}, tour.Token(), false, false);
    loop.RunFor(1);
    pointer->Show(Second(), false, false, 0.5f);
    Destroy(pointer->GameObject());
    loop.RunFor(2);
    ASSERT_TRUE(task.IsCompleted()) << "the tour ends with its pointer";
    EXPECT_NE(task.Status(), Async::TaskStatus::Faulted);
    // The single error is the announcement of the new target, which Show logs at error level.
    // Destruction, unlike Hide or a newer show, adds no cancellation line.
    EXPECT_TRUE(log.Messages(LogType::Error).size() == 1) << "only the show's own line";
    EXPECT_FALSE(log.Contains("was cancelled"));
}

// ShowDrag is not tied to Hide: its task completes after the delay and yields a handle to the
// repeating animation. The caller ends that animation through the handle.
TEST_F(TutorialPointerTest, ADragShowsAfterItsDelayEvenWhenHiddenMeanwhile) {
    auto task = pointer->ShowDrag(First(), Vector2{0, 200}, Vector2{10, 0}, false, false, 0.5f);
    loop.RunFor(0.2);
    pointer->Hide();
    loop.RunFor(0.4);
    ASSERT_TRUE(task.IsCompleted());
    auto drag = task.GetResult();
    ASSERT_TRUE(drag);
    EXPECT_TRUE(Shown());
    // The last vector is an offset from the target, 280 + 10 = 290. The first vector is the drag
    // itself, so the hand climbs from 350 to 550.
    EXPECT_THAT(At(), Near(Vector2{290, 350}, 1));
    // Fade in 0.5 s, grow 0.25 s, press 0.5 s, drag up by 200 in 1 s, fade out in 0.1 s; again.
    for (int pass = 0; pass < 2; ++pass) {
        float top = 0, faintest = 1;
        // The phases add up to 2.35 s, which is 141 frames. One round therefore sees the top of
        // the drag and also the faded hand between two passes.
        for (int frame = 0; frame < 141; ++frame) {
            loop.RunFrame();
            top = std::max(top, At().y);
            faintest = std::min(faintest, hand->Color().a);
        }
        EXPECT_NEAR(top, 550, 1) << pass;
        EXPECT_LT(faintest, 0.1f) << pass;
    }
    drag->Kill();
    EXPECT_FALSE(drag->IsActive());
}

// A path movement sets position and scale but does not activate the container. On a new pointer
// its task completes with nothing on screen.
TEST_F(TutorialPointerTest, APathMovementShowsOnlyAfterAnotherShow) {
    auto path = pointer->ShowMovementByPath({{100, 100, 0}, {300, 300, 0}, {500, 100, 0}}, false, false, 0);
    loop.RunFor(0.6);
    EXPECT_TRUE(path.IsCompleted());
    EXPECT_FALSE(Shown()) << "the container was never activated";

    // Showing and then hiding leaves the container active at scale 0. The path movement that
    // follows brings the scale back to 1 and so becomes visible.
    pointer->Show(First(), false, false, 0);
    loop.RunFor(1);
    pointer->Hide();
    auto again = pointer->ShowMovementByPath({{100, 100, 0}, {300, 300, 0}, {500, 100, 0}}, false, false, 0);
    loop.RunFor(0.6);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(Scale(), 1, 1e-3f);
    // A pass of 3 s through the middle point and back to the start, over and over.
    float nearestMiddle = 1e9f;
    // 180 frames are the 3 s of one pass. The smallest distance to (300, 300) is kept, because the
    // frame that comes nearest the middle point need not hit it exactly.
    for (int frame = 0; frame < 180; ++frame) {
        loop.RunFrame();
        nearestMiddle = std::min(nearestMiddle, Vector2::Distance(At(), {300, 300}));
    }
    EXPECT_LT(nearestMiddle, 5);
    loop.RunFor(0.02);
    // The wide tolerance of 20 allows for the hand having already moved on from the start when it
    // is sampled.
    EXPECT_THAT(At(), Near(Vector2{100, 100}, 20)) << "the next pass begins";
    pointer->Hide();
    const Vector2 stopped = At();
    loop.RunFor(1);
    EXPECT_THAT(At(), Near(stopped, 0.01f)) << "Hide ends the movement";
}

// Visibility is an alpha on the canvas group, separate from activation and scale. Show and Hide
// leave it as it is, so a pointer faded out stays invisible through a whole show until
// SetVisible(true).
TEST_F(TutorialPointerTest, SetVisibleFadesThePointerAndShowsLeaveItAlone) {
    auto group = pointer->GetComponent<Engine::UI::CanvasGroup>();
    pointer->SetVisible(false);
    loop.RunFor(0.3);
    EXPECT_EQ(group->Alpha(), 0);
    pointer->Show(First(), false, false, 0);
    loop.RunFor(1);
    pointer->Hide();
    EXPECT_EQ(group->Alpha(), 0);
    pointer->SetVisible(true);
    // After 0.1 s the fade must be somewhere between its ends, and after 0.3 s in all it must be
    // finished.
    loop.RunFor(0.1);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_LT(group->Alpha(), 1);
    loop.RunFor(0.2);
    EXPECT_EQ(group->Alpha(), 1);
}

// The frame over a 1000 x 1000 screen.
class TutorialOverlayTest : public TutorialPointerTest {
  public:
    void SetUp() override {
        // The base has to run first, since it creates the canvas that the overlay is placed under
        // and the buttons that it frames.
        TutorialPointerTest::SetUp();
        auto object = Instantiate(::UI::Components::Templates::TutorialOverlay(), canvas->Transform());
        overlay = object->GetComponent<TutorialOverlay>();
        frame = object->Transform().GetChild(0).GetComponent<RectTransform>();
    }

    // Finds a direct child of the frame by name and builds its rect from opposite world corners, 0
    // for the lower left and 2 for the upper right. A misspelt name gives an empty rect and no
    // error, so the comparison fails with zeros.
    Rect PanelRect(const char* name) const {
        for (const auto& child : frame->Children())
            if (child->Name() == name) {
                const auto corners = child.As<RectTransform>()->GetWorldCorners();
                return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
            }
        return {};
    }

    Ref<TutorialOverlay> overlay;
    Ref<RectTransform> frame;
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* name) {
    // Corner by corner, so that a rect turned inside out by a negative size shows as such.
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << name;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << name;
    EXPECT_NEAR(actual.x + actual.width, expected.x + expected.width, 0.01f) << name;
    EXPECT_NEAR(actual.y + actual.height, expected.y + expected.height, 0.01f) << name;
}

TEST_F(TutorialOverlayTest, FramesAHoleOfTheTargetsSizeAndOnlyTheHoleLetsTapsThrough) {
    EXPECT_FALSE(frame->GameObject().ActiveInHierarchy());
    overlay->Show(first->GetComponent<RectTransform>());
    // Lays the panels out immediately. Their corners are read next and no frame has run since
    // Show.
    Engine::UI::Canvas::ForceUpdateCanvases();
    // The play button covers (200, 300) to (360, 400).
    ExpectRect(PanelRect("Left"), Rect::MinMaxRect(0, 0, 200, 1000), "left");
    // The side panels take the full height, while the upper and bottom ones are as wide as the
    // hole. Together with the centre they tile the screen without overlapping.
    ExpectRect(PanelRect("Right"), Rect::MinMaxRect(360, 0, 1000, 1000), "right");
    ExpectRect(PanelRect("Upper"), Rect::MinMaxRect(200, 400, 360, 1000), "upper");
    ExpectRect(PanelRect("Bottom"), Rect::MinMaxRect(200, 0, 360, 300), "bottom");
    ExpectRect(PanelRect("Center"), Rect::MinMaxRect(200, 300, 360, 400), "center");

    // The second button is centred on (680, 750), which lies under the right panel, so the shade
    // takes this tap. The first button is inside the hole and gets its click.
    ui.Tap(second);
    EXPECT_EQ(secondClicks, 0) << "the shade catches it";
    ui.Tap(first);
    EXPECT_EQ(firstClicks, 1);

    overlay->Hide();
    EXPECT_FALSE(frame->GameObject().ActiveInHierarchy());
    ui.Tap(second);
    EXPECT_EQ(secondClicks, 1);
    // Test takes no target. It shows the frame again for the one from the last Show, which Hide
    // must therefore not forget.
    overlay->Test();
    EXPECT_TRUE(frame->GameObject().ActiveInHierarchy()) << "the last target again";
}

TEST_F(TutorialOverlayTest, AStretchedTargetGetsAHoleOfItsSizeDeltaCentredOnItsBounds) {
    // Stretched over a 400 x 200 parent at (500, 100), 40 smaller each way: it shows 360 x 160,
    // but its size delta is (-40, -40).
    auto parent = MakeRect("Card", canvas, {500, 100, 400, 200});
    auto stretched = MakeRect("Inner", parent, {0, 0, 0, 0});
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetPivot({0.5f, 0.5f});
    stretched->SetSizeDelta({-40, -40});
    stretched->SetAnchoredPosition({0, 0});
    overlay->Show(stretched);
    Engine::UI::Canvas::ForceUpdateCanvases();
    // Centre (700, 200); the hole is -40 x -40 there, so the panels meet past each other.
    ExpectRect(PanelRect("Center"), Rect::MinMaxRect(680, 180, 720, 220), "center");
    // Half of -40 is -20, so the left panel ends at 700 + 20 = 720 and the right one starts at 700
    // - 20 = 680. They overlap by 40 around the centre.
    EXPECT_NEAR(PanelRect("Left").XMax(), 720, 0.01f);
    EXPECT_NEAR(PanelRect("Right").XMin(), 680, 0.01f);
}

}  // namespace
