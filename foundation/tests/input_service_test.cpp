/*
 * Plays scripted touches and mouse events through the input system on a virtual loop and checks
 * the pointer samples the service sends. Compose binds one provider and the service, then adds
 * listeners that turn each sample into text, so "move 0 15 d5" is pointer 0 at x 15 after moving
 * by 5. Each Frame call runs one loop frame and returns that frame's samples. Compose has to come
 * first, since it registers the service the tests resolve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "di/context.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/input/input_service.h"

using namespace Services::Input;

namespace {
class InputServiceTest : public ::testing::Test {
  protected:
    void Compose(bool mouse) {
        context.AddBindings([mouse](Di::Container& c) {
            if (mouse)
                InputServiceInstaller::BindMouseInputProvider(c);
            else
                c.BindInterfacesTo<TouchInputEventsProvider>().AsSingle().NonLazy();
            c.BindInterfacesTo<InputService>().AsSingle().NonLazy();
        });
        context.Compose();
        auto service = context.Container().Resolve<IInputService>();
        service->AddPointerDownListener([this](const InputPointer& p) { Record("down", p); });
        service->AddPointerMoveListener([this](const InputPointer& p) { Record("move", p); });
        service->AddPointerUpListener([this](const InputPointer& p) { Record("up", p); });
    }
    // Records x alone, cut to an int, so the scripts use whole numbers and keep y at 0.
    void Record(const char* kind, const InputPointer& p) {
        samples.push_back(std::string(kind) + " " + std::to_string(p.Id) + " " +
                          std::to_string(int(p.Position.x)) + " d" + std::to_string(int(p.Delta.x)));
    }
    std::vector<std::string> Frame() {
        samples.clear();
        loop.RunFrame();
        return samples;
    }

    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    // Built from the loop and the script, so both have to be declared above it.
    Engine::Input::InputSystem input{loop.Loop(), script};
    Di::Context context{"Project"};
    std::vector<std::string> samples;
};
}  // namespace

TEST_F(InputServiceTest, TouchesGiveOneSamplePerFingerPerFrame) {
    Compose(false);
    // NextFrame separates what happens in one frame from the next, and the Frame calls below step
    // through the same four frames in order.
    script->Press(0, {10, 0})
        .NextFrame()
        .Press(1, {50, 0})
        .NextFrame()
        .Move(0, {15, 0})
        .NextFrame()
        .Cancel(1)
        .Release(0, {15, 0});
    EXPECT_EQ(Frame(), std::vector<std::string>{"down 0 10 d0"});  // no move in the frame a touch begins
    EXPECT_EQ(Frame(), (std::vector<std::string>{"move 0 10 d0", "down 1 50 d0"}));  // held still: zero delta
    EXPECT_EQ(Frame(), (std::vector<std::string>{"move 0 15 d5", "move 1 50 d0"}));
    auto last = Frame();
    // Both fingers end in the same frame, and the test does not fix which is reported first.
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::string>{"up 0 15 d0", "up 1 50 d0"}));  // a cancel is an up
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputServiceTest, MouseIsOnePointerWithItsOwnDeltas) {
    Compose(true);
    script->MouseDown(Engine::Input::MouseButton::Left, {5, 0})
        .NextFrame()
        .MouseMove({9, 0})
        .NextFrame()
        .MouseUp(Engine::Input::MouseButton::Left, {12, 0});
    // The mouse has the id -1, which keeps it apart from the fingers 0 and 1 used above. Going
    // from 5 to 9 gives a delta of 4, but the release at 12 reports zero although the position
    // changed by 3.
    EXPECT_EQ(Frame(), std::vector<std::string>{"down -1 5 d0"});
    EXPECT_EQ(Frame(), std::vector<std::string>{"move -1 9 d4"});
    EXPECT_EQ(Frame(), std::vector<std::string>{"up -1 12 d0"});
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputServiceTest, ListenerRemovingItselfDoesNotStopTheOthers) {
    Compose(false);
    auto service = context.Container().Resolve<IInputService>();
    int others = 0;
    PointerListener self;
    // Removes itself while the listeners are being called. The counter added after it must still
    // get the same sample, which would fail if the removal shifted the rest of the walk.
    self = [&](const InputPointer&) { service->RemovePointerDownListener(self); };
    service->AddPointerDownListener(self);
    service->AddPointerDownListener([&](const InputPointer&) { ++others; });
    script->Press(0, {1, 0});
    Frame();
    EXPECT_EQ(others, 1);
}
