/*
 * Checks how AppSettings combines built-in defaults with a JSON settings file, and how it refuses
 * a file it cannot use. Load is given a path and Parse a text; both yield an object whose values
 * are read through typed getters. A missing file is normal and silent, whereas a present but
 * unusable one must raise SettingsException with the path and the reason. The tests also require
 * that loading leaves the file's bytes alone and that key values stay out of logs and messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/temp_dir.h"

using Engine::AppSettings;
namespace Keys = Engine::SettingKeys;

namespace {

// Reads in binary so that the comparison covers the exact bytes. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The fixture picks a path but creates no file there, so a test that skips Write sees a missing
// file. The log is captured from before the test body starts.
class SettingsFile : public ::testing::Test {
  protected:
    // The temporary stream is closed at the end of the statement, so the whole text is in the file
    // before the next Load. Earlier content is replaced.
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
    // An unknown name is an error, which keeps a misspelt key from passing as an empty setting.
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
    // An object has no single text value, so this member is dropped with a warning that names it,
    // and the rest of the file still counts.
    EXPECT_FALSE(settings.Has("nested"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"nested\""));
    // The warning about "nested" must not drag other members of the file, such as the key, into
    // the log.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("key-123"), std::string::npos);
    EXPECT_EQ(ReadAll(file), text);
}

// The message of the SettingsException that loading `file` throws, or "" when it loads.
std::string LoadFailure(const std::filesystem::path& file) {
    // An exception of another type is not caught here and fails the calling test.
    try {
        AppSettings::Load(file);
    } catch (const Engine::SettingsException& e) {
        return e.what();
    }
    // Callers search the result for an expected phrase, so a load that wrongly succeeds gives ""
    // and fails their check.
    return "";
}

TEST_F(SettingsFile, FileThatCannotBeUsedStopsWithItsNameAndTheErrorAndStaysAsItIs) {
    // Column 44 in the first row is the closing brace: the comma before it is character 43, and a
    // member should have followed. The last row wraps kMaxFileBytes spaces in two braces, which is
    // a valid empty object two bytes over the limit, so its size alone can stop it.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"backendUrl": "https://users.example/api",})",
         "is not valid JSON: parse error at line 1, column 44"},
        {R"({"relayApiKey": s3cr3t})", "is not valid JSON"},
        {"{\"backendUrl\": ", "is not valid JSON"},
        {"{\"a\":1} trailing", "is not valid JSON"},
        {"", "is not valid JSON"},
        {R"({"ntpPort": 1e999999})", "is not valid JSON: a number is out of range"},
        {"[\"backendUrl\"]", "is not a JSON object"},
        {"\"text\"", "is not a JSON object"},
        {"{" + std::string(AppSettings::kMaxFileBytes, ' ') + "}", "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        // The cut to 40 characters keeps the oversized text from flooding the failure output.
        SCOPED_TRACE(c.text.substr(0, 40));
        Write(c.text);
        std::string message = LoadFailure(file);
        EXPECT_NE(message.find("settings file " + file.string() + " " + c.error), std::string::npos)
            << message;
        // A parser's error may quote the text it stumbled on, which here is the unquoted secret.
        EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
        EXPECT_EQ(ReadAll(file), c.text);
    }
}

// A FIFO would block a plain open until some writer came, and SIGTERM would not end the wait.
TEST_F(SettingsFile, OnlyARegularFileIsRead) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_NE(LoadFailure(file).find(file.string() + " is not a regular file"), std::string::npos);
    // The FIFO has to go first, because the folder is created under the same name.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_NE(LoadFailure(file).find(file.string() + " is a folder"), std::string::npos);
}

TEST_F(SettingsFile, FileThatCannotBeOpenedStops) {
    // Permission bits do not stop root from opening a file, so the failure expected below would
    // not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    Write("{}");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_NE(LoadFailure(file).find(file.string() + " cannot be opened: Permission denied"),
              std::string::npos);
}

TEST(AppSettings, ParseTakesTheTextOfAFile) {
    // No file called in-memory.json is written here, so the value must come from the first
    // argument.
    AppSettings settings = AppSettings::Parse(R"({"ntpPort": 123})", "in-memory.json");
    EXPECT_EQ(settings.GetInt(Keys::NtpPort), 123);
    EXPECT_THROW(AppSettings::Parse("{,}", "in-memory.json"), Engine::SettingsException);
}

TEST(AppSettings, TypedGettersRejectTextsOfTheWrongForm) {
    AppSettings settings;
    // The whole text must be an integer that fits: "12x" has a tail, " 1" a leading space, and
    // 99999999999 exceeds a 32-bit int. Set takes them all, and the form is checked on reading.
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
