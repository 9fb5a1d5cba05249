#pragma once
// The composed app on the pet against the stand-in relay on loopback: the relay and the IP
// geolocation on a stand-in of their own, the device's speech plugin scripted, and the remote
// configuration naming the relay.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/speech/typed_speech_line.h"
#include "app_test_world.h"
#include "assistant/assistant_service.h"
#include "assistant/relay/relay_endpoint.h"
#include "assistant/tokens/i_tokens_service.h"
#include "engine/input/input_event.h"
#include "json/value.h"
#include "speech/speech_plugin.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "stand_ins/relay_documents.h"
#include "stand_ins/remote_config_settings.h"

namespace AppTest {

inline const std::string kRelayKey(64, 'k');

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
        Settle([&] { return app->IsMainStateApplied(); });
        assistant = app->Container().Resolve<Services::TextSpeech::AssistantService>();
        tokens = app->Container().Resolve<Services::Tokens::ITokensService>();
        Settle([&] { return assistant->IsBootstrapped(); });
        ASSERT_EQ(assistant->ApiServerUrl(), RelayOrigin() + "/relay/")
            << "the remote configuration names the relay";
    }
    // The platform of a talking start, whoever the family is.
    App::PlatformServices TalkingPlatform(bool voiceOnServer = true) {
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
        return platform;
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

    Async::Task<Services::TextSpeech::Response> Ask(const std::string& text) {
        auto turn = assistant->MakeRequest(text);
        Settle([&] { return turn.IsCompleted(); });
        return turn;
    }

    std::shared_ptr<Services::TextSpeech::AssistantService> assistant;
    std::shared_ptr<Services::Tokens::ITokensService> tokens;
};

}  // namespace AppTest
