// The chat in the app's desktop window on a virtual X display, against the stand-in relay on
// loopback: the keyboard types a question, the pet answers it with chips, and a mouse click on a
// chip asks the next.
#include <gtest/gtest.h>

#include <string>

#include "app/speech/typed_speech_line.h"
#include "app_relay_world.h"
#include "engine/audio/audio_engine.h"
#include "engine/input/input_event.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"
#include "main_scene_probes.h"

namespace AppTest {
namespace {

namespace Push = Engine::Testing::WindowEvents;
using Engine::Input::KeyCode;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen;

class WindowChat : public AppRelayWorld {
  protected:
    void Key(KeyCode key) {
        Push::PushKey(key, true);
        loop.RunFrame();
        Push::PushKey(key, false);
        loop.RunFrame();
    }
    // Until a new answer has been told to its end with its chips up.
    void AwaitAnswer(std::int32_t answeredBefore) {
        Settle([&] {
            return assistant->ResponseCount() > answeredBefore && !chat->IsRequestInFlight() &&
                   !ShownChips(*chat).empty();
        });
    }

    Engine::Ref<MainAssistantScreen> chat;
};

TEST_F(WindowChat, ATypedQuestionIsAnsweredAndAClickedChipAsksTheNext) {
    auto display = Engine::Testing::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
    App::FrameOutput output(App::Options{});
    ASSERT_TRUE(output.HasWindow());
    // The pet's voice plays on the loop's clock.
    Engine::Audio::AudioEngine audio(loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>());
    StartTalkingInTheWindow(output);
    // The desktop program's stand-in for the microphone, handing the line to the recogniser.
    auto line = OpenTypedLine();
    Settle([&] {
        chat = MainSceneChatScreen();
        return chat && !ShownAnswer(*chat).empty() && !chat->IsRequestInFlight();
    });
    ASSERT_TRUE(chat) << "the pet greets on its chat";
    const std::string greeting = ShownAnswer(*chat);

    const std::int32_t answered = assistant->ResponseCount();
    Key(KeyCode::Return);
    ASSERT_TRUE(line->IsOpen());
    Push::PushText("Tell me about bananas");
    loop.RunFrame();
    Key(KeyCode::Return);
    AwaitAnswer(answered);
    EXPECT_EQ(ShownAnswer(*chat), assistant->LastResponse()->Content);
    EXPECT_NE(ShownAnswer(*chat), greeting);

    // A chip that asks a question (a command chip would start its command instead).
    Engine::Ref<UI::Navigation::Scenes::Main::Screens::AssistantScreen::Suggestion> plain;
    for (const auto& chip : ShownChips(*chat))
        if (chip->AssistantCommand() == AssistantCommand::None) plain = chip;
    ASSERT_TRUE(plain.IsAssigned());
    const auto centre = Engine::Testing::UiDriver::ScreenCenter(plain->Button());
    Push::PushMouseButton(true, centre);
    loop.RunFrame();
    Push::PushMouseButton(false, centre);
    loop.RunFrame();
    AwaitAnswer(answered + 1);
    EXPECT_EQ(ShownAnswer(*chat), assistant->LastResponse()->Content) << "the chip's question is answered";
    app.reset();
}

}  // namespace
}  // namespace AppTest
