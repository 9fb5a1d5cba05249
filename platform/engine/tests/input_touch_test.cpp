/*
 * Checks how queued input events become per-frame touch, mouse, key and text state, and how Screen
 * keeps its safe area. Most tests queue a script on ScriptedInput, run virtual frames, and read
 * the result through the static functions of Engine::Input. The rule tested most is that a finger,
 * button or key shows one change per frame, and events that need another wait for a later frame.
 * DesktopInput is driven by direct calls instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/input/desktop_input.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/screen.h"

using namespace Engine;
using namespace Engine::Input;

namespace {

// Declaration order matters: `input` is built from the loop and the script, so it comes last and
// is destroyed first.
class InputTest : public ::testing::Test {
  protected:
    Testing::VirtualLoop loop;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    InputSystem input{loop.Loop(), script};

    // "<finger>:<phase>@x,y d=dx,dy" for every touch of the frame, in order.
    static std::string Describe() {
        std::string out;
        for (const auto& t : Touches()) {
            if (!out.empty()) out += " ";
            // Coordinates are cut to whole numbers, so scripts compared through this text should
            // use whole positions.
            out += std::to_string(t.fingerId) + ":" + ToString(t.phase) + "@" +
                   std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)) +
                   " d=" + std::to_string(int(t.deltaPosition.x)) + "," +
                   std::to_string(int(t.deltaPosition.y));
        }
        return out;
    }
    // Gives one entry per frame, and an empty string for a frame without touches.
    std::vector<std::string> RunAndDescribe(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            loop.RunFrame();
            seen.push_back(Describe());
        }
        return seen;
    }
};

TEST_F(InputTest, PhasesFollowTheScriptFrameByFrame) {
    // The doubled NextFrame leaves one frame without events, which is reported as Stationary. The
    // release moves the finger too, so its frame has a delta of 3,2 from 15,20.
    script->Press(0, {10, 20}).NextFrame().Move(0, {15, 20}).NextFrame().NextFrame().Release(0, {18, 22});
    EXPECT_EQ(RunAndDescribe(5), (std::vector<std::string>{
                                     "0:Began@10,20 d=0,0",
                                     "0:Moved@15,20 d=5,0",
                                     "0:Stationary@15,20 d=0,0",
                                     "0:Ended@18,22 d=3,2",
                                     "",
                                 }));
    EXPECT_TRUE(script->Idle());
}

TEST_F(InputTest, TwoFingersAreReportedInTheOrderTheyBegan) {
    // Finger 3 began first and stays first although its number is higher. Cancel takes no
    // position, so the touch ends at its last one, 2,1.
    script->Press(3, {1, 1}).NextFrame().Press(1, {5, 5}).Move(3, {2, 1}).NextFrame().Cancel(3).Release(
        1, {5, 5});
    EXPECT_EQ(RunAndDescribe(4), (std::vector<std::string>{
                                     "3:Began@1,1 d=0,0",
                                     "3:Moved@2,1 d=1,0 1:Began@5,5 d=0,0",
                                     "3:Canceled@2,1 d=0,0 1:Ended@5,5 d=0,0",
                                     "",
                                 }));
}

// A script given as a plain function pointer, so the lambdas in the table cannot capture anything.
// The number of expected frames is also the number of frames run.
struct SameFrameCase {
    const char* name;
    void (*script)(ScriptedInput&);
    std::vector<std::string> frames;
};

class InputSameFrame : public InputTest, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(InputSameFrame, FoldsOrDefersEventsOfOneFrame) {
    GetParam().script(*script);
    EXPECT_EQ(RunAndDescribe(static_cast<int>(GetParam().frames.size())), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputSameFrame,
    ::testing::Values(SameFrameCase{"TapShorterThanAFrame",
                                    [](ScriptedInput& s) {
                                        // The release waits a frame so that the tap is seen as
                                        // both Began and Ended. The last empty frame shows that
                                        // the touch is gone.
                                        s.Press(0, {4, 4}).Release(0, {4, 4});
                                    },
                                    {"0:Began@4,4 d=0,0", "0:Ended@4,4 d=0,0", ""}},
                      SameFrameCase{"MoveInTheFrameItBeganWaits",
                                    [](ScriptedInput& s) {
                                        // A touch that has just begun cannot also be Moved, so
                                        // both moves wait and then fold into one with a delta of
                                        // 6.
                                        s.Press(0, {0, 0}).Move(0, {3, 0}).Move(0, {6, 0});
                                    },
                                    {"0:Began@0,0 d=0,0", "0:Moved@6,0 d=6,0", "0:Stationary@6,0 d=0,0"}},
                      SameFrameCase{"MovesOfOneFrameAddUp",
                                    [](ScriptedInput& s) {
                                        // The delta runs from the previous frame's position to the
                                        // last move, 7,2, not through a separate report for 3,1.
                                        s.Press(0, {0, 0}).NextFrame().Move(0, {3, 1}).Move(0, {7, 2});
                                    },
                                    {"0:Began@0,0 d=0,0", "0:Moved@7,2 d=7,2"}},
                      SameFrameCase{"MovingBackIsStationary",
                                    [](ScriptedInput& s) {
                                        // The phase follows the net movement: ending where the
                                        // frame started counts as Stationary.
                                        s.Press(0, {0, 0}).NextFrame().Move(0, {3, 1}).Move(0, {0, 0});
                                    },
                                    {"0:Began@0,0 d=0,0", "0:Stationary@0,0 d=0,0"}},
                      SameFrameCase{"PressAgainAfterReleaseWaitsForTheNextFrame",
                                    [](ScriptedInput& s) {
                                        // The new press of the same finger gets a third frame, so
                                        // its Began does not hide the Ended of the old touch.
                                        s.Press(0, {0, 0}).NextFrame().Release(0, {0, 0}).Press(0, {9, 9});
                                    },
                                    {"0:Began@0,0 d=0,0", "0:Ended@0,0 d=0,0", "0:Began@9,9 d=0,0"}},
                      SameFrameCase{"OtherFingersAreNotHeldBack",
                                    [](ScriptedInput& s) {
                                        // Waiting is per finger: the release of finger 0 is put
                                        // off, while the press of finger 1 that was queued after
                                        // it arrives at once.
                                        s.Press(0, {0, 0}).Release(0, {0, 0}).Press(1, {2, 2});
                                    },
                                    {"0:Began@0,0 d=0,0 1:Began@2,2 d=0,0",
                                     "0:Ended@0,0 d=0,0 1:Stationary@2,2 d=0,0"}},
                      SameFrameCase{"EventsOfUnknownFingersAreIgnored",
                                    [](ScriptedInput& s) {
                                        // Moves, releases and cancels of fingers that were not
                                        // pressed create no touch.
                                        s.Move(5, {1, 1}).Release(6, {1, 1}).Cancel(7);
                                    },
                                    {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, StaticFacadeReadsTheCurrentSystemAndRejectsBadIndices) {
    script->Press(2, {7, 8});
    loop.RunFrame();
    ASSERT_EQ(TouchCount(), 1);
    // The index counts the current touches and is unrelated to the finger number, so finger 2 is
    // found at index 0.
    EXPECT_EQ(GetTouch(0).fingerId, 2);
    EXPECT_THROW(GetTouch(1), System::ArgumentOutOfRangeException);
    EXPECT_THROW(GetTouch(-1), System::ArgumentOutOfRangeException);
    EXPECT_THROW(GetMouseButton(3), System::ArgumentOutOfRangeException);
}

TEST_F(InputTest, TouchDeltaTimeIsTheFrameTime) {
    script->Press(0, {0, 0});
    loop.RunFrame();
    loop.RunFrame(0.05);
    EXPECT_FLOAT_EQ(GetTouch(0).deltaTime, 0.05f);
}

TEST_F(InputTest, MouseButtonsHaveDownAndUpFramesAndAQuickClickSpansTwoFrames) {
    // The click is pressed and released in the second frame. The release, together with its
    // position 32,42, is held until the third, so the press frame still shows 31,41.
    script->MouseMove({30, 40})
        .NextFrame()
        .MouseDown(MouseButton::Left, {31, 41})
        .MouseUp(MouseButton::Left, {32, 42});
    loop.RunFrame();
    EXPECT_TRUE(MousePresent());
    EXPECT_EQ(MousePosition(), Vector3(30, 40, 0));
    EXPECT_FALSE(GetMouseButton(0));
    loop.RunFrame();
    EXPECT_TRUE(GetMouseButtonDown(0));
    EXPECT_TRUE(GetMouseButton(0));
    EXPECT_FALSE(GetMouseButtonUp(0));
    EXPECT_EQ(MousePosition(), Vector3(31, 41, 0));
    loop.RunFrame();
    EXPECT_FALSE(GetMouseButtonDown(0));
    EXPECT_FALSE(GetMouseButton(0));
    EXPECT_TRUE(GetMouseButtonUp(0));
    EXPECT_EQ(MousePosition(), Vector3(32, 42, 0));
    loop.RunFrame();
    EXPECT_FALSE(GetMouseButtonUp(0));
}

TEST_F(InputTest, ScrollDeltaLastsOneFrame) {
    // Scrolls within one frame add up, 1 + 2 = 3, and the sum is gone in the next.
    script->Scroll({0, 1}).Scroll({0, 2});
    loop.RunFrame();
    EXPECT_EQ(MouseScrollDelta(), Vector2(0, 3));
    loop.RunFrame();
    EXPECT_EQ(MouseScrollDelta(), Vector2(0, 0));
}

// Escape is the back button; "<down><held><up>" per frame, typed text per frame.
TEST_F(InputTest, KeysHaveDownAndUpFramesAQuickPressSpansTwoFramesAndTypedTextLastsOneFrame) {
    // Three changes of one key in a single frame spread over three frames: press, release, press.
    // Typed text is not held back, and its two pieces are joined in the first frame.
    script->KeyDown(KeyCode::Escape).KeyUp(KeyCode::Escape).KeyDown(KeyCode::Escape).Type("пр").Type("и");
    script->NextFrame().KeyDown(KeyCode::Return);
    auto keys = [] {
        return std::string(GetKeyDown(KeyCode::Escape) ? "D" : "-") + (GetKey(KeyCode::Escape) ? "H" : "-") +
               (GetKeyUp(KeyCode::Escape) ? "U" : "-");
    };
    loop.RunFrame();
    EXPECT_EQ(keys(), "DH-");
    EXPECT_EQ(InputString(), "при");
    EXPECT_FALSE(GetKey(KeyCode::Return));
    loop.RunFrame();
    EXPECT_EQ(keys(), "--U") << "the release waited for the frame after the press";
    EXPECT_EQ(InputString(), "");
    // Return arrives in its own scripted frame although Escape still has a press waiting.
    EXPECT_TRUE(GetKeyDown(KeyCode::Return));
    loop.RunFrame();
    EXPECT_EQ(keys(), "DH-") << "the second press, after the release";
    loop.RunFrame();
    EXPECT_EQ(keys(), "-H-");
}

// With no InputSystem alive, the queries give empty answers and do not fail, but asking for a
// touch throws because index 0 is already out of range.
TEST(InputWithoutSystem, ReportsNothing) {
    EXPECT_EQ(TouchCount(), 0);
    EXPECT_FALSE(MousePresent());
    EXPECT_FALSE(GetMouseButton(0));
    EXPECT_FALSE(GetKey(KeyCode::Escape));
    EXPECT_EQ(InputString(), "");
    EXPECT_THROW(GetTouch(0), System::ArgumentOutOfRangeException);
}

TEST(DesktopInputTest, ConvertsWindowCoordinatesAndTurnsTheLeftButtonIntoFingerZero) {
    // Set before any event, because turning window coordinates into screen coordinates needs the
    // height.
    Screen::SetSize(800, 600);
    Testing::VirtualLoop loop;
    auto desktop = std::make_shared<DesktopInput>();
    InputSystem input(loop.Loop(), desktop);

    desktop->OnMouseButton(MouseButton::Left, true, 100, 50);
    desktop->OnMouseButton(MouseButton::Right, true, 100, 50);
    loop.RunFrame();
    ASSERT_EQ(TouchCount(), 1);
    EXPECT_EQ(GetTouch(0).fingerId, DesktopInput::kMouseFinger);
    // Window y counts down from the top and screen y up from the bottom: 600 - 50 = 550. Moving
    // down to 60 gives 540 and so a delta of -10.
    EXPECT_EQ(GetTouch(0).position, Vector2(100, 550));
    // The left button appears only as a touch, which keeps one click from being seen twice; the
    // right button stays a mouse button.
    EXPECT_FALSE(GetMouseButton(0));
    EXPECT_TRUE(GetMouseButtonDown(1));

    desktop->OnMouseMotion(110, 60);
    loop.RunFrame();
    EXPECT_EQ(GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(MousePosition(), Vector3(110, 540, 0));

    // Losing focus ends everything held: the touch is Canceled, not Ended, and the right button
    // gets its up frame.
    desktop->OnFocusLost();
    loop.RunFrame();
    EXPECT_EQ(GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(GetMouseButtonUp(1));
    // Screen is static state shared by the tests, so the size must not leak into the next one.
    Screen::Reset();
}

TEST(ScreenTest, SafeAreaDefaultsToTheScreenAndIsClippedToIt) {
    Screen::Reset();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSafeArea({0, 100, 1080, 1900});
    // Starting at y = 100, a height of 1900 would reach 2000 on a screen 1920 high, so 1820
    // remains.
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 100, 1080, 1820));
    Screen::SetSize(1000, 1000);
    // The clipping follows a later change of size: 1000 - 100 leaves a height of 900.
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 100, 1000, 900));
    // An area that lies wholly outside the screen is refused, as clipping would leave nothing of
    // it.
    EXPECT_THROW(Screen::SetSafeArea({2000, 0, 10, 10}), System::ArgumentException);
    EXPECT_THROW(Screen::SetSize(0, 10), System::ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::SetDpi(0), System::ArgumentOutOfRangeException);
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 1000));
    Screen::Reset();
}

}  // namespace
