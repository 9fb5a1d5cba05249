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

const std::string kRelayKey(64, 'k');

// The relay and the IP geolocation on a stand-in of their own (the shared one has no relay key),
// and the device's speech plugin; they outlive the app.
struct RelayPeers {
    StorageTesting::TempDir relayFolder;
    std::unique_ptr<StandIns::StandInServer> relay = StartRelay(0);
    std::shared_ptr<Speech::Testing::ScriptedSpeechPlugin> plugin =
        std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    Speech::SpeechPluginBridge::Scope speechInstalled{plugin, relayFolder.Path() / "speech-cache"};

    std::unique_ptr<StandIns::StandInServer> StartRelay(int port) {
        StandIns::ServerOptions options;
        options.relay.apiKey = kRelayKey;
        // Stopping it waits for the app's kept-alive connection.
        options.keepAliveTimeout = std::chrono::milliseconds(200);
        options.geolocation.countryCode = "NZ";
        return std::make_unique<StandIns::StandInServer>(relayFolder.Path() / "relay", port,
                                                         std::move(options));
    }
    std::string RelayOrigin() const { return "http://127.0.0.1:" + std::to_string(relay->Port()); }
    // The remote configuration the same stand-in serves: the relay's address, as a deployment
    // names it, and whether the relay speaks the answers.
    void WriteRemoteConfig(bool voiceOnServer) {
        auto parameter = [](std::int64_t id, const char* key, Json::Value value) {
            return Json::Value{{"id", id},
                               {"key", key},
                               {"value", std::move(value)},
                               {"description", ""},
                               {"conditions", Json::Value::array()}};
        };
        Json::Value document = {
            {"remote_config",
             {{"parameters",
               Json::Value::array({parameter(1, "apiServerUrl", RelayOrigin() + "/relay/"),
                                   parameter(2, "isSpeechSynthesizedOnServer", voiceOnServer)})},
              {"conditions", Json::Value::array()}}},
            {"experiments", Json::Value::array()}};
        std::ofstream(relayFolder.Path() / "relay" / std::string(StandIns::RemoteConfigFileName),
                      std::ios::trunc)
            << Json::Dump(document);
    }
};

class AppConversation : public RelayPeers, public AppWorld {
  protected:
    // Started on the pet with the relay's key and a short relay time-out, the country from the
    // stand-in's geolocation, and the clock a little before local midnight.
    void StartTalking(bool voiceOnServer = true) {
        WriteRemoteConfig(voiceOnServer);
        ntp.SetTransmitTime(SecondsSince1900AtLocal(23, 58));
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        platform.configsFolder = ConfigsWithSdkToken(platform.configsFolder);
        platform.settings.Set(Engine::SettingKeys::RelayUrl, RelayOrigin() + "/relay/");
        platform.settings.Set(Engine::SettingKeys::RelayApiKey, kRelayKey);
        platform.settings.Set(Services::TextSpeech::RelaySettingKeys::TimeoutSeconds, "1");
        platform.settings.Set(Engine::SettingKeys::GeoIpUrl, RelayOrigin() + "/geoip");
        platform.settings.Set(Engine::SettingKeys::RemoteConfigUrl, RelayOrigin());
        Start(std::move(platform));
        Settle([&] { return app->IsMainStateApplied(); });
        assistant = app->Container().Resolve<AssistantService>();
        tokens = app->Container().Resolve<Services::Tokens::ITokensService>();
        Settle([&] { return assistant->IsBootstrapped(); });
        ASSERT_EQ(assistant->ApiServerUrl(), RelayOrigin() + "/relay/")
            << "the remote configuration names the relay";
    }

    // The app's configuration documents with a service SDK token, without which the remote
    // configuration is not asked for.
    std::filesystem::path ConfigsWithSdkToken(const std::filesystem::path& configs) {
        const auto copy = relayFolder.Path() / "configs";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(configs, copy, std::filesystem::copy_options::recursive);
        std::ifstream in(copy / "analytics_config.json");
        Json::Value keys = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        for (auto& [platform, values] : keys.items()) values["quilloApiKey"] = "sdk-token";
        std::ofstream(copy / "analytics_config.json", std::ios::trunc) << Json::Dump(keys);
        return copy;
    }

    static std::uint32_t SecondsSince1900AtLocal(int hour, int minute) {
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 1;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return static_cast<std::uint32_t>(std::mktime(&local) + 2'208'988'800LL);
    }

    Async::Task<Response> Ask(const std::string& text) {
        auto turn = assistant->MakeRequest(text);
        Settle([&] { return turn.IsCompleted(); });
        return turn;
    }

    std::shared_ptr<AssistantService> assistant;
    std::shared_ptr<Services::Tokens::ITokensService> tokens;
};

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
    auto line = App::TypedSpeechLine::Create([](std::string said) {
        Speech::Testing::ScriptedSpeechPlugin::Send({Speech::Testing::Recognition("onResults", said)});
    });

    auto tap = [&](Engine::Input::KeyCode key) {
        script->KeyDown(key);
        script->NextFrame();
        loop.RunFrame();
        script->KeyUp(key);
        script->NextFrame();
        loop.RunFrame();
    };
    tap(Engine::Input::KeyCode::Return);
    script->Type("let's dance");
    script->NextFrame();
    loop.RunFrame();
    tap(Engine::Input::KeyCode::Return);
    loop.RunFrames(3);
    assistant->SpeechToText()->onResultCallback.Remove(listener);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"let's dance"});
}

TEST_F(AppConversation, TheDevicesCountryReachesThePetsInstruction) {
    Engine::Testing::LoopbackHttpServer recorder;
    recorder.Route(
        "/relay/gpt-assistant",
        Engine::Testing::HttpReply::Text(
            200, R"({"entry":{"role":"model","content":"Hi!","emotion":"Happy"},"totalTokensUsage":1})",
            "application/json"));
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
        plugin->OnNextCall("OnSynthesizeSpeech",
                           {Speech::Testing::Synthesis("onSynthesizeSpeech", (speech / "reply.wav").string()),
                            Speech::Testing::Synthesis("onDone", "")});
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
