#pragma once
// The stand-in relay on loopback for the composed app, and the device's speech plugin scripted:
// the relay and the IP geolocation on a stand-in of their own (the shared one has no relay key),
// the remote configuration naming the relay, and the app's platform pointed at them. Shared by the
// app's tests and the chat benchmark, so it needs no test framework.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/composition/platform_services.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/temp_dir.h"
#include "json/value.h"
#include "speech/speech_plugin.h"
#include "speech/testing/scripted_speech_plugin.h"
#include "stand_ins/relay_documents.h"
#include "stand_ins/remote_config_settings.h"
#include "stand_ins/stand_in_server.h"

namespace AppTest {

inline const std::string kRelayKey(64, 'k');

// They outlive the app.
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

    // The platform on the generated pet content, talking to the relay with its key, its country
    // from the stand-in's geolocation, and its remote configuration from the stand-in.
    void PointAtTheRelay(App::PlatformServices& platform, bool voiceOnServer) {
        WriteRemoteConfig(voiceOnServer);
        platform.petCatalog = App::DefaultPetCatalog();
        platform.configsFolder = ConfigsWithSdkToken(platform.configsFolder);
        platform.settings.Set(Engine::SettingKeys::RelayUrl, RelayOrigin() + "/relay/");
        platform.settings.Set(Engine::SettingKeys::RelayApiKey, kRelayKey);
        platform.settings.Set(Engine::SettingKeys::GeoIpUrl, RelayOrigin() + "/geoip");
        platform.settings.Set(Engine::SettingKeys::RemoteConfigUrl, RelayOrigin());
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
};

}  // namespace AppTest
