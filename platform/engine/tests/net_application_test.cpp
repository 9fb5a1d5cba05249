/*
 * Checks how changes of the application's static focus, pause and quit state reach its listeners.
 * A test registers delegates bound to a Recorder, changes the state through the static calls, and
 * compares the recorded words in order. The state is shared by the whole process, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"

using Engine::Application;

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

// Each event appends one word to a single list, which therefore shows both what was heard and in
// what order. The delegates hold the Recorder's address, so it has to outlive the events.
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

    // This delegate is built anew, so it can match the registered one only by object and method.
    // Afterwards the list stays at four words although the focus state itself still changes.
    Application::RemoveFocusChangedListener({&recorder, &Recorder::OnFocus});
    Application::SetFocus(false);
    EXPECT_EQ(recorder.calls.size(), 4u);
    EXPECT_FALSE(Application::IsFocused());
}

TEST_F(ApplicationTest, QuitTellsListenersOnceAndStopsTheLoop) {
    // The loop has to exist before Quit is called, because its own quit flag is checked at the
    // end.
    Engine::Testing::VirtualLoop loop;
    Recorder recorder;
    Application::AddQuitListener({&recorder, &Recorder::OnQuit});
    Application::Quit();
    Application::Quit();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"quit"}));
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(loop.Loop().QuitRequested());
}

// A full disk under one listener must not end the app nor silence the listeners after it.
TEST_F(ApplicationTest, AListenerThatThrowsIsLoggedAndTheOthersStillHear) {
    Recorder before, after;
    Engine::Delegate<void(bool)> failingFocus(
        [](bool) { throw std::runtime_error("database or disk is full"); });
    Engine::Delegate<void(bool)> failingPause([](bool) { throw std::runtime_error("paused badly"); });
    Engine::Delegate<void()> failingQuit([] { throw std::runtime_error("quit badly"); });
    // The failing listener sits between two recorders: the first shows that earlier listeners are
    // served, the second that the throw does not stop the round.
    Application::AddFocusChangedListener({&before, &Recorder::OnFocus});
    Application::AddFocusChangedListener(failingFocus);
    Application::AddFocusChangedListener({&after, &Recorder::OnFocus});
    Application::AddPauseListener(failingPause);
    Application::AddPauseListener({&after, &Recorder::OnPause});
    Application::AddQuitListener(failingQuit);
    Application::AddQuitListener({&after, &Recorder::OnQuit});
    // Capturing starts before the first event, so the text of each of the three exceptions can be
    // looked up below.
    Engine::LogCapture log;

    EXPECT_NO_THROW(Application::SetFocus(false));
    EXPECT_NO_THROW(Application::Pause(true));
    EXPECT_NO_THROW(Application::Quit());
    EXPECT_EQ(before.calls, (std::vector<std::string>{"blur"}));
    EXPECT_EQ(after.calls, (std::vector<std::string>{"blur", "pause", "quit"}));
    for (const char* message : {"database or disk is full", "paused badly", "quit badly"})
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, message)) << message;
}

}  // namespace
