#pragma once
// The composed app on the pet against the stand-in relay on loopback (relay_peers.h), started as
// a returning family.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "app/speech/typed_speech_line.h"
#include "app_test_world.h"
#include "assistant/assistant_service.h"
#include "assistant/relay/relay_endpoint.h"
#include "assistant/tokens/i_tokens_service.h"
#include "engine/input/input_event.h"
#include "relay_peers.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "testing_peers/loopback_http_server.h"

namespace AppTest {

class AppRelayWorld : public RelayPeers, public AppWorld {
  protected:
    // Started on the pet with the relay's key and a short relay time-out, the country from the
    // stand-in's geolocation, and the clock a little before local midnight; a returning family, so
    // no questionnaire covers the chat.
    void StartTalking(bool voiceOnServer = true) {
        SeedReturningFamily(*preferences);
        StartTalking(TalkingPlatform(voiceOnServer));
    }
    // Started on `platform` (a TalkingPlatform) up to the chat service's start.
    void StartTalking(App::PlatformServices platform) {
        Start(std::move(platform));
        AwaitTheRelay();
    }
    // A returning family in the desktop window of `output`.
    void StartTalkingInTheWindow(App::FrameOutput& output) {
        StartWithThePetInTheWindow(output, TalkingPlatform(true));
        AwaitTheRelay();
    }
    // The platform of a talking start, whoever the family is.
    App::PlatformServices TalkingPlatform(bool voiceOnServer = true) {
        ntp.SetTransmitTime(SecondsSince1900AtLocal(23, 58));
        auto platform = Platform();
        PointAtTheRelay(platform, voiceOnServer);
        platform.settings.Set(Services::TextSpeech::RelaySettingKeys::TimeoutSeconds, "1");
        return platform;
    }
    void AwaitTheRelay() {
        Settle([&] { return app->IsMainStateApplied(); });
        assistant = app->Container().Resolve<Services::TextSpeech::AssistantService>();
        tokens = app->Container().Resolve<Services::Tokens::ITokensService>();
        Settle([&] { return assistant->IsBootstrapped(); });
        ASSERT_EQ(assistant->ApiServerUrl(), RelayOrigin() + "/relay/")
            << "the remote configuration names the relay";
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

    // The line that stands in for the microphone: what is typed on it is heard as the child's words.
    static Engine::Ref<App::TypedSpeechLine> OpenTypedLine() {
        return App::TypedSpeechLine::Create([](std::string said) {
            Speech::Testing::ScriptedSpeechPlugin::Send({Speech::Testing::Recognition("onResults", said)});
        });
    }
    void Press(Engine::Input::KeyCode key) {
        script->KeyDown(key);
        script->NextFrame();
        loop.RunFrame();
        script->KeyUp(key);
        script->NextFrame();
        loop.RunFrame();
    }
    // Said on the typed line: opened with Return, the words, sent with Return.
    void Type(const std::string& text) {
        Press(Engine::Input::KeyCode::Return);
        script->Type(text);
        script->NextFrame();
        loop.RunFrame();
        Press(Engine::Input::KeyCode::Return);
    }

    // A relay of the test's own that answers every chat turn with "Hi!", so that the test can read
    // what the turn sent.
    static void AnswerEveryTurn(Engine::Testing::LoopbackHttpServer& relay) {
        relay.Route(
            "/relay/gpt-assistant",
            Engine::Testing::HttpReply::Text(
                200, R"({"entry":{"role":"model","content":"Hi!","emotion":"Happy"},"totalTokensUsage":1})",
                "application/json"));
    }

    Async::Task<Services::TextSpeech::Response> Ask(const std::string& text) {
        auto turn = assistant->MakeRequest(text);
        Settle([&] { return turn.IsCompleted(); });
        return turn;
    }

    std::shared_ptr<Services::TextSpeech::AssistantService> assistant;
    std::shared_ptr<Services::Tokens::ITokensService> tokens;
};

}  // namespace AppTest
