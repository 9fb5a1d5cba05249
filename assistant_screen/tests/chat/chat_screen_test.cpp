// The chat screen's own flows over its drawn template: one request at a time, a failing chip
// command, the mini shop's wait, activation run again, and what the child's words leave behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "chat_screen_world.h"
#include "speech/testing/scripted_speech_plugin.h"

namespace ChatScreenTest {
namespace {

// Adds two searches to the chat screen's world, so tests can show that a child's words reached
// neither the log nor analytics. Both match case-sensitive substrings: "Anna" is found inside "My
// name is Anna". The analytics search covers parameter values, not keys, categories or actions.
class ChatScreen : public ChatScreenWorld {
  protected:
    bool LogMentions(const std::string& words) const {
        for (const auto& entry : log.Entries())
            if (entry.message.find(words) != std::string::npos) return true;
        return false;
    }
    bool AnalyticsMention(const std::string& words) const {
        for (const auto& event : analytics->events)
            for (const auto& [key, value] : event.parameters)
                if (value.find(words) != std::string::npos) return true;
        return false;
    }
    // Built before the test body runs, so it also captures what Open logs.
    Engine::LogCapture log;
};

// The first request stays unanswered until Answer(0), so the second text arrives while one is in
// flight. Nothing is tapped after that answer: the second request must start by itself within the
// time Answer runs the loop.
TEST_F(ChatScreen, ATextWhileARequestRunsWaitsAndIsSentOnceTheAnswerIsPresented) {
    Open();
    screen->OnSuggestionSelected("Tell me a joke", "", nullptr);
    loop.RunFor(0.2);
    ASSERT_EQ(assistant->requested.size(), 1u);

    screen->OnSuggestionSelected("Sing a song", "", nullptr);
    loop.RunFor(0.2);
    EXPECT_EQ(assistant->requested.size(), 1u) << "the second waits";
    // Rules out the other way to keep one request at a time, which would be cancelling the first
    // in favour of the second.
    EXPECT_FALSE(assistant->requestTokens[0].IsCancellationRequested()) << "the first goes on";
    EXPECT_EQ(RequestEvents(), 1) << "only requests made are counted";

    Answer(0, "Why did the banana go to the doctor?");
    EXPECT_EQ(screen->MoobleResponseComponent().ResponseText()->ShownText(),
              "Why did the banana go to the doctor?");
    ASSERT_EQ(assistant->requested.size(), 2u);
    EXPECT_EQ(assistant->requested[1], "Sing a song");
    EXPECT_EQ(RequestEvents(), 2);
    Answer(1, "La la la!");
    EXPECT_EQ(screen->MoobleResponseComponent().ResponseText()->ShownText(), "La la la!");
    EXPECT_TRUE(BottomInteractable());
}

// Action is no coroutine, so it throws straight out of the call instead of returning a failed
// task. The screen has to cope with a command that fails before there is anything to await.
class FailingCommand final : public Services::Assistant::Command::IAssistantCommand {
  public:
    Async::Task<> Action() override { throw std::runtime_error("the dance floor is gone"); }
    ::AssistantCommand Command() const override { return ::AssistantCommand::Dancing; }
};

TEST_F(ChatScreen, AChipCommandThatFailsGivesTheControlsBackAndEndsItsAwaiter) {
    Open();
    screen->OnSuggestionSelected("Let's dance", "", std::make_shared<FailingCommand>());
    loop.RunFor(0.1);
    EXPECT_TRUE(screen->AssistantCommandAwaiter().IsCompleted());
    EXPECT_TRUE(BottomInteractable());
    EXPECT_TRUE(assistant->requested.empty()) << "a command chip sends no request";
}

TEST_F(ChatScreen, TheMiniShopWaitsOnceAndStopsWhenTheChatGoesInactive) {
    // The remote setting and the service's state are put in place before Open, because the
    // activation during Open decides whether the offer is shown.
    SetRecord("isAssistantMiniShopEnabled", "true");
    assistant->available = false;
    assistant->tiredAnimationWasPlayed = true;
    Open();
    ASSERT_TRUE(screen->TokensOfferComponent().IsShown());
    // Resets the service's counter, runs one frame and returns how often availability was asked
    // for in it, which makes the number of running waits visible.
    auto checksPerFrame = [&] {
        assistant->availableChecks = 0;
        loop.RunFrame();
        return assistant->availableChecks;
    };
    // Measured and not assumed, so the test does not depend on how many checks one wait makes. If
    // each repeated activation added a wait, the later count would rise above this one.
    const int once = checksPerFrame();
    EXPECT_GE(once, 1);
    // The settings page closing and the token offer coming back run the activation again.
    screen->OnSettingsClose();
    screen->OnSettingsClose();
    loop.RunFor(0.2);
    EXPECT_EQ(checksPerFrame(), once);

    scene->Push<ShellTest::CoverScreen>();
    loop.RunFor(0.2);
    EXPECT_EQ(checksPerFrame(), 0) << "no wait runs for an inactive chat";
    EXPECT_FALSE(screen->TokensOfferComponent().IsShown());
}

// Pushes and pops have to stay paired: two extra activations leave one push, covering the chat
// makes one pop, coming back makes the second push, and replacing the screen makes the second pop.
// An unpaired push would leave the camera on the chat's framing after the chat is gone.
TEST_F(ChatScreen, ActivationRunAgainKeepsOneHeaderSetupAndOneCameraFraming) {
    Open();
    screen->OnSettingsClose();
    screen->OnSettingsClose();
    loop.RunFor(0.5);
    EXPECT_EQ(camera->pushes, 1);
    EXPECT_TRUE(HeaderShown());

    scene->Push<ShellTest::CoverScreen>();
    loop.RunFor(0.5);
    EXPECT_EQ(camera->pops, 1);
    EXPECT_FALSE(HeaderShown()) << "no chat setup is left on the header";

    scene->Pop();
    loop.RunFor(0.5);
    EXPECT_EQ(camera->pushes, 2);
    EXPECT_TRUE(HeaderShown());
    scene->ReplaceWith<ShellTest::CoverScreen>();
    loop.RunFor(0.5);
    EXPECT_EQ(camera->pops, 2);
    EXPECT_FALSE(HeaderShown()) << "the setup goes with the screen";
}

TEST_F(ChatScreen, BecomingActiveEndsTheNavigatorsStep) {
    Open();
    bool completed = false;
    // The callback must be called even though Open has already made the screen active; a navigator
    // waiting for it would otherwise never finish its step.
    screen->OnBecameActive([&] { completed = true; });
    loop.RunFor(0.2);
    EXPECT_TRUE(completed);
}

TEST_F(ChatScreen, AFailedRequestShowsAFriendlyTextAndKeepsTheChildsWordsOnTheDevice) {
    Open();
    screen->OnSuggestionSelected("My name is Anna", "", nullptr);
    loop.RunFor(0.2);
    // Fails the pending request with a message carrying a made-up request id, which is then looked
    // for in the text on screen.
    assistant->pending.at(0)->TrySetException(
        std::make_exception_ptr(std::runtime_error("relay said 500 for req-7781")));
    loop.RunFor(0.5);
    auto& error = screen->ErrorComponent();
    ASSERT_TRUE(error.ErrorContainer()->GameObject().ActiveInHierarchy());
    // Takes the first text found under the error container, inactive children included.
    const std::string shown =
        error.ErrorContainer()->GameObject().GetComponentInChildren<Engine::UI::Text>(true)->ShownText();
    EXPECT_EQ(shown.find("req-7781"), std::string::npos) << shown;
    EXPECT_FALSE(AnalyticsMention("Anna"));
    EXPECT_FALSE(LogMentions("Anna"));

    // Goes through the button's click event, as a tap would. The words must still be held in
    // memory for this, although they were kept out of the log and analytics.
    error.RetryButton()->OnClick().Invoke();
    loop.RunFor(0.2);
    ASSERT_EQ(assistant->requested.size(), 2u);
    EXPECT_EQ(assistant->requested[1], "My name is Anna") << "retry sends the same words";
}

TEST_F(ChatScreen, RecognisedWordsAreSentAndLeaveOnlyTheirKindAndSize) {
    Open();
    // Sends a final result, which is what makes the screen submit the words without a further tap.
    Speech::Testing::ScriptedSpeechPlugin::Send(
        {Speech::Testing::Recognition("onResults", "I love dinosaurs")});
    loop.RunFor(0.3);
    ASSERT_EQ(assistant->requested, std::vector<std::string>{"I love dinosaurs"});
    EXPECT_FALSE(LogMentions("dinosaurs"));
    EXPECT_FALSE(AnalyticsMention("dinosaurs"));
    bool counted = false;
    for (const auto& event : analytics->events)
        if (event.action == "request")
            counted = event.parameters == OffersTest::Parameters{{"type", "micro"}, {"content_length", "16"}};
    EXPECT_TRUE(counted);
}

}  // namespace
}  // namespace ChatScreenTest
