// The pet's conversation below the chat screen, in the composed app against the stand-in relay on
// loopback: answers with emotions, suggestions, commands and voice clips, the token balance they
// cost and its daily restoration, a relay that is gone or stalls, the typed line that stands in
// for the microphone, and the device's country in the pet's instruction.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/speech/typed_speech_line.h"
#include "app_relay_world.h"
#include "app_test_world.h"
#include "assistant/assistant_service.h"
#include "assistant/relay/relay_endpoint.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "async/testing/failure_of.h"
#include "di/scene_loader.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav.h"
#include "json/value.h"
#include "main_scene_probes.h"
#include "pet/reactions/i_reactions_view.h"
#include "pet/reactions/talking_mouth.h"
#include "speech/speech_plugin.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "stand_ins/relay_documents.h"
#include "stand_ins/remote_config_settings.h"
#include "testing_peers/loopback_http_server.h"

namespace AppTest {
namespace {

using Services::TextSpeech::AssistantService;
using Services::TextSpeech::Response;

class AppConversation : public AppRelayWorld {};

TEST_F(AppConversation, TheRelayPetAnswersInCharacterAndEachAnswerCostsTokens) {
    StartTalking();
    const std::int32_t full = tokens->GetTokens();
    ASSERT_GT(full, 0);

    auto hello = Ask("Hello, how are you?");
    const Response answer = hello.GetResult();
    EXPECT_FALSE(answer.Content.empty());
    EXPECT_EQ(answer.Content.find('['), std::string::npos) << "suggestions are taken out of the text";
    EXPECT_FALSE(answer.Emotion.empty());
    EXPECT_EQ(answer.Suggestions.size(), 3u);
    EXPECT_TRUE(answer.ClipPath.find("/relay/voice/") != std::string::npos) << answer.ClipPath;
    EXPECT_EQ(answer.AssistantCommand, AssistantCommand::None);
    // The relay counts the whole request as well as the answer.
    const std::int32_t cost = full - tokens->GetTokens();
    EXPECT_GT(cost, StandIns::Relay::CountTokens(answer.Content));

    struct Case {
        const char* question;
        AssistantCommand command;
    };
    for (const auto& c : {Case{"Let's dance!", AssistantCommand::Dancing},
                          Case{"Can we dress up?", AssistantCommand::Customization},
                          Case{"Show me my tasks", AssistantCommand::Tasks}}) {
        auto turn = Ask(c.question);
        EXPECT_EQ(turn.GetResult().AssistantCommand, c.command) << c.question;
    }
    EXPECT_LT(tokens->GetTokens(), full - cost);

    // Past local midnight on the virtual clock the free tokens are whole again.
    loop.RunFor(4 * 60, 1.0);
    EXPECT_EQ(tokens->GetTokens(), full);
}

TEST_F(AppConversation, AGoneRelayFailsTheTurnAndTheRetryIsAnswered) {
    StartTalking();
    const int port = relay->Port();
    const std::int32_t before = tokens->GetTokens();
    relay.reset();
    auto offline = Ask("Are you there?");
    EXPECT_NE(Async::Testing::FailureOf(offline), "no failure");
    EXPECT_FALSE(assistant->IsProcessing());
    EXPECT_EQ(tokens->GetTokens(), before);

    relay = StartRelay(port);
    auto retry = Ask("Are you there?");
    EXPECT_FALSE(retry.GetResult().Content.empty());
    EXPECT_LT(tokens->GetTokens(), before);
}

TEST_F(AppConversation, AStalledRelayEndsTheTurnAtTheSettingsTimeOut) {
    StartTalking();
    Engine::Testing::LoopbackHttpServer stalled;
    auto late = Engine::Testing::HttpReply::Text(200, "{}", "application/json");
    late.delay = std::chrono::seconds(10);
    stalled.Route("/relay/gpt-assistant", late);
    ASSERT_TRUE(assistant->SetApiServerUrl(stalled.Url("/relay/")));
    const std::int32_t before = tokens->GetTokens();

    auto turn = Ask("Hello?");
    EXPECT_NE(Async::Testing::FailureOf(turn), "no failure");
    EXPECT_FALSE(assistant->IsProcessing());
    EXPECT_EQ(tokens->GetTokens(), before);
}

TEST_F(AppConversation, ATypedLineReachesTheRecognitionResult) {
    StartTalking();
    ASSERT_NE(assistant->SpeechToText(), nullptr) << "the bridges are made at start-up";
    struct Heard {
        void On(std::string text) { lines.push_back(std::move(text)); }
        std::vector<std::string> lines;
    } heard;
    const Engine::Delegate<void(std::string)> listener(&heard, &Heard::On);
    assistant->SpeechToText()->onResultCallback.Add(listener);
    auto line = OpenTypedLine();
    Type("let's dance");
    loop.RunFrames(3);
    assistant->SpeechToText()->onResultCallback.Remove(listener);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"let's dance"});
}

TEST_F(AppConversation, TheDevicesCountryReachesThePetsInstruction) {
    Engine::Testing::LoopbackHttpServer recorder;
    AnswerEveryTurn(recorder);
    StartTalking();
    ASSERT_TRUE(assistant->SetApiServerUrl(recorder.Url("/relay/")));
    Ask("Hi").GetResult();

    ASSERT_FALSE(recorder.Requests().empty());
    const std::string request = recorder.Requests().back().body;
    EXPECT_NE(request.find("Location: NZ."), std::string::npos);
    EXPECT_EQ(request.find("{{deviceCountry}}"), std::string::npos);
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("Location: NZ"), std::string::npos) << "the instruction is not logged";
}

// The reply prepared and spoken through the app's voice front while the pet's mouth follows it:
// the relay's voice by default, the device's when the relay is not to speak or its clip fails.
TEST_F(AppConversation, TheAnswerIsSpokenWithThePetsMouthMoving) {
    using Game::Mooble::View::Reactions::TalkingMouth;
    using UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::
        ITextToSpeechPlayerWrapper;
    struct Case {
        const char* name;
        bool voiceOnServer;
        bool clipGone;
        bool deviceSpeaks;
    };
    for (const auto& c : {Case{"the relay's voice", true, false, false},
                          Case{"the device's voice when the relay is not to speak", false, false, true},
                          Case{"the device's voice when the relay's clip fails", true, true, true}}) {
        SCOPED_TRACE(c.name);
        // A new install each time: the remote configuration kept from the last would be used first.
        preferences = std::make_shared<Engine::MemoryPreferences>();
        credentials = std::make_shared<Engine::MemoryCredentialStore>();
        StartTalking(c.voiceOnServer);
        Engine::Audio::AudioEngine audio{loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>()};
        // The device voice: a second of a steady tone, as the synthesiser writes it.
        auto tone = Engine::AudioClip::Create("tone", 22050, 1, 22050, false);
        tone->SetData(std::vector<float>(22050, 0.25f), 0);
        const auto wav = Engine::Audio::Wav::Encode(*tone);
        const auto speech = relayFolder.Path() / "speech-cache" / "speech";
        std::filesystem::create_directories(speech);
        std::ofstream(speech / "reply.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // The chat screen's greeting may ask the device's voice first: each request gets the tone.
        for (int i = 0; i < 2; ++i)
            plugin->OnNextCall(
                "OnSynthesizeSpeech",
                {Speech::Testing::Synthesis("onSynthesizeSpeech", (speech / "reply.wav").string()),
                 Speech::Testing::Synthesis("onDone", "")});
        // The chat's greeting is prepared first, so that this reply's preparation has the voice alone;
        // then the wardrobe takes the chat away, so that the greeting does not move the jaw.
        Settle([&] { return log.Contains("[Assistant] make start process response"); });
        Settle([&] { return ChatWardrobeButton().IsAssigned(); });
        ui.Tap(ChatWardrobeButton());
        Settle([&] { return MainSceneMainScreen().IsAssigned(); });
        const auto synthesisedBefore = plugin->CallsOf("OnSynthesizeSpeech").size();

        auto* scene = Engine::SceneManager::GetSceneByName("Main");
        ASSERT_NE(scene, nullptr);
        auto reactions = Di::SceneContext::Of(*scene)
                             .ContainerPtr()
                             ->Resolve<Game::Mooble::View::Reactions::IReactionsView>();
        auto wrapper = app->Container().Resolve<ITextToSpeechPlayerWrapper>();
        wrapper->SetAudioSource(
            Engine::GameObject::Create("Voice")->AddComponent<Engine::AudioSource>().Lock());

        auto reply = std::make_shared<Response>(Ask("Hello!").GetResult());
        if (c.clipGone) reply->ClipPath = "/relay/voice/" + std::string(32, '0') + ".mp3";
        const float resting = WidestJawOpenFor(loop, 0.3);
        Settle([&, prepared = wrapper->Prepare(reply, {})] { return prepared.IsCompleted(); });
        auto mouth = std::make_shared<TalkingMouth>(reactions);
        TalkingMouth::Voice voice = [&](TalkingMouth::LoudnessCallback onPlay) {
            return wrapper->Play(reply, {}, std::move(onPlay));
        };
        const auto spoken = mouth->Speak(voice, {});
        const float speaking = WidestJawOpenFor(loop, 0.6);
        Settle([&] { return spoken.IsCompleted(); });
        spoken.GetResult();

        EXPECT_GT(speaking, resting + 30) << "resting " << resting;
        EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size() - synthesisedBefore, c.deviceSpeaks ? 1u : 0u);
        app.reset();
    }
}

}  // namespace
}  // namespace AppTest
