// The chat screen in the composed app against the stand-in relay on loopback: the child types, the
// pet answers in its voice with suggestions, a chip asks the next question, the tokens fall; a
// stopped relay brings the error panel and retry; the dance overlay comes and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/speech/typed_speech_line.h"
#include "app_relay_world.h"
#include "assistant/command/dance_command_screen.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "engine/audio/audio_engine.h"
#include "engine/input/input_event.h"
#include "main_scene_probes.h"

namespace AppTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::Suggestion;

class AppChat : public AppRelayWorld {
  protected:
    void OpenChat() {
        // The pet's voice plays on the loop's clock.
        audio = std::make_unique<Engine::Audio::AudioEngine>(
            loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>());
        StartTalking();
        Settle([&] {
            chat = Chat();
            // The greeting, told to its end.
            return chat && !Answer().empty() &&
                   chat->MoobleResponseComponent().ReplayButton()->GameObject().ActiveInHierarchy();
        });
        ASSERT_TRUE(chat) << "the chat screen is the scene's first screen";
        line = OpenTypedLine();
    }
    static Engine::Ref<MainAssistantScreen> Chat() {
        auto canvas = MainSceneRoot("MainSceneCanvas");
        if (!canvas.IsAssigned()) return {};
        return canvas->GetComponentInChildren<MainAssistantScreen>();
    }
    std::string Answer() const { return ShownAnswer(*chat); }
    std::vector<Engine::Ref<Suggestion>> Chips() const { return ShownChips(*chat); }
    // Until the answer to the last question has been spoken and its chips are up.
    void AwaitAnswer(std::size_t requestsBefore) {
        widestJaw = 0;
        Settle([&] {
            widestJaw = std::max(widestJaw, PetJawOpen());
            return assistant->ResponseCount() > static_cast<std::int32_t>(requestsBefore) &&
                   !chat->IsRequestInFlight() && !Chips().empty();
        });
    }
    bool ErrorShown() const {
        return chat->ErrorComponent().ErrorContainer()->GameObject().ActiveInHierarchy();
    }

    std::unique_ptr<Engine::Audio::AudioEngine> audio;
    float widestJaw = 0;
    Engine::Ref<MainAssistantScreen> chat;
    Engine::Ref<App::TypedSpeechLine> line;
};

TEST_F(AppChat, ATypedQuestionIsAnsweredInThePetsVoiceAndAChipAsksTheNext) {
    OpenChat();
    const std::int32_t before = tokens->GetTokens();
    const std::int32_t answered = assistant->ResponseCount();

    Type("Tell me about bananas");
    AwaitAnswer(static_cast<std::size_t>(answered));
    EXPECT_FALSE(Answer().empty());
    EXPECT_EQ(Answer(), assistant->LastResponse()->Content) << "the whole answer is revealed";
    EXPECT_GT(widestJaw, 10) << "the pet speaks it";
    const std::int32_t afterFirst = tokens->GetTokens();
    EXPECT_LT(afterFirst, before);

    // A plain chip sends its text as the next question.
    Engine::Ref<Suggestion> plain;
    for (const auto& chip : Chips())
        if (chip->AssistantCommand() == AssistantCommand::None) plain = chip;
    ASSERT_TRUE(plain.IsAssigned());
    ui.Tap(plain->Button());
    AwaitAnswer(static_cast<std::size_t>(answered + 1));
    EXPECT_LT(tokens->GetTokens(), afterFirst);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(AppChat, AStoppedRelayBringsTheErrorPanelAndRetryIsAnswered) {
    OpenChat();
    const int port = relay->Port();
    relay.reset();
    Type("Are you there?");
    Settle([&] { return ErrorShown(); });
    const std::string shown = chat->ErrorComponent()
                                  .ErrorContainer()
                                  ->GameObject()
                                  .GetComponentInChildren<Engine::UI::Text>()
                                  ->ShownText();
    EXPECT_EQ(shown.find("127.0.0.1"), std::string::npos) << "the failure's own text stays in the log";

    relay = StartRelay(port);
    const std::int32_t answered = assistant->ResponseCount();
    ui.Tap(chat->ErrorComponent().RetryButton());
    AwaitAnswer(static_cast<std::size_t>(answered));
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(Answer().empty());
}

TEST_F(AppChat, TheDanceOverlayComesAndTheChatIsBackAfterIt) {
    OpenChat();
    Type("Let's dance!");
    Engine::Ref<::DanceCommandScreen> dance;
    Settle([&] {
        auto canvas = MainSceneRoot("MainSceneCanvas");
        dance = canvas->GetComponentInChildren<::DanceCommandScreen>();
        return dance.IsAssigned() && dance->GameObject().ActiveInHierarchy();
    });
    ASSERT_TRUE(dance.IsAssigned());
    ui.Tap(dance->StopButton());
    Settle([&] { return chat->GameObject().ActiveInHierarchy() && chat->ScreenStateData().IsActive; });
    EXPECT_TRUE(chat->ScreenStateData().IsActive);
}

}  // namespace
}  // namespace AppTest
