#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/testing/virtual_loop.h"

using Engine::Application;

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

struct Recorder {
    std::vector<std::string> calls;
    void OnFocus(bool focused) { calls.push_back(focused ? "focus" : "blur"); }
    void OnPause(bool paused) { calls.push_back(paused ? "pause" : "resume"); }
    void OnQuit() { calls.push_back("quit"); }
};

TEST_F(ApplicationTest, ListenersHearChangesOnlyAndLeaveByIdentity) {
    Recorder recorder;
    Application::AddFocusChangedListener({&recorder, &Recorder::OnFocus});
    Application::AddPauseListener({&recorder, &Recorder::OnPause});
    EXPECT_TRUE(Application::IsFocused());

    Application::SetFocus(true);  // no change
    Application::SetFocus(false);
    Application::Pause(true);
    Application::Pause(true);  // no change
    Application::Pause(false);
    Application::SetFocus(true);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    Application::RemoveFocusChangedListener({&recorder, &Recorder::OnFocus});
    Application::SetFocus(false);
    EXPECT_EQ(recorder.calls.size(), 4u);
    EXPECT_FALSE(Application::IsFocused());
}

TEST_F(ApplicationTest, QuitTellsListenersOnceAndStopsTheLoop) {
    Engine::Testing::VirtualLoop loop;
    Recorder recorder;
    Application::AddQuitListener({&recorder, &Recorder::OnQuit});
    Application::Quit();
    Application::Quit();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"quit"}));
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(loop.Loop().QuitRequested());
}

}  // namespace
