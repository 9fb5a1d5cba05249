#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/temp_dir.h"

using Engine::AppSettings;
namespace Keys = Engine::SettingKeys;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class SettingsFile : public ::testing::Test {
  protected:
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    StorageTesting::TempDir dir;
    std::filesystem::path file = dir / "settings.json";
    Engine::LogCapture log;
};

TEST(AppSettings, DefaultsPointAtTheLocalStandIns) {
    AppSettings settings;
    for (auto key :
         {Keys::BackendUrl, Keys::RelayUrl, Keys::CollectorUrl, Keys::RemoteConfigUrl, Keys::GeoIpUrl}) {
        EXPECT_TRUE(settings.GetString(key).starts_with("http://127.0.0.1:")) << key;
    }
    EXPECT_EQ(settings.GetString(Keys::NtpHost), "127.0.0.1");
    EXPECT_GT(settings.GetInt(Keys::NtpPort), 0);
    EXPECT_EQ(settings.GetString(Keys::RelayApiKey), "");
    EXPECT_EQ(settings.Values(), AppSettings::Defaults());
    EXPECT_THROW(settings.GetString("noSuchSetting"), System::KeyNotFoundException);
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsQuietly) {
    EXPECT_EQ(AppSettings::Load(file).Values(), AppSettings::Defaults());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsFile, FileMembersOverrideTheDefaults) {
    const std::string text = R"({"backendUrl": "https://users.example/api", "ntpPort": 12300,
        "relayApiKey": "key-123", "telemetry": true, "newSetting": "kept", "nested": {"a": 1}})";
    Write(text);
    AppSettings settings = AppSettings::Load(file);
    EXPECT_EQ(settings.GetString(Keys::BackendUrl), "https://users.example/api");
    EXPECT_EQ(settings.GetInt(Keys::NtpPort), 12300);
    EXPECT_EQ(settings.GetString(Keys::RelayApiKey), "key-123");
    EXPECT_TRUE(settings.GetBool("telemetry"));
    EXPECT_EQ(settings.GetString("newSetting"), "kept");
    EXPECT_EQ(settings.GetString(Keys::RelayUrl), AppSettings::Defaults().at(std::string(Keys::RelayUrl)));
    EXPECT_FALSE(settings.Has("nested"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"nested\""));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("key-123"), std::string::npos);
    EXPECT_EQ(ReadAll(file), text);
}

TEST_F(SettingsFile, UnreadableFileGivesTheDefaultsAndAnErrorAndStaysAsItIs) {
    const std::string cases[] = {
        "{\"backendUrl\": ",  "[\"backendUrl\"]",
        "\"text\"",           "",
        "{\"a\":1} trailing", "{" + std::string(AppSettings::kMaxFileBytes, ' ') + "}"};
    for (const auto& text : cases) {
        Write(text);
        log.Clear();
        EXPECT_EQ(AppSettings::Load(file).Values(), AppSettings::Defaults()) << text.substr(0, 40);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, file.string())) << text.substr(0, 40);
        EXPECT_EQ(ReadAll(file), text);
    }
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    log.Clear();
    EXPECT_EQ(AppSettings::Load(file).Values(), AppSettings::Defaults());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is a folder"));
}

TEST(AppSettings, TypedGettersRejectTextsOfTheWrongForm) {
    AppSettings settings;
    for (const char* text : {"", "12x", "99999999999", "1.5", " 1"}) {
        settings.Set("port", text);
        EXPECT_THROW(settings.GetInt("port"), System::FormatException) << text;
    }
    settings.Set("flag", "yes");
    EXPECT_THROW(settings.GetBool("flag"), System::FormatException);
    settings.Set("port", "-5");
    EXPECT_EQ(settings.GetInt("port"), -5);
}

}  // namespace
