/*
 * Calls the desktop attribution and analytics classes as an app would, then reads back the file
 * each one writes, one JSON record per line, and compares it with the expected records in order.
 * Attribution answers arrive through Listener, which keeps them as prefixed strings, so one
 * comparison covers both which callback ran and what it carried. Each test works in its own
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/temp_dir.h"
#include "engine/wall_clock.h"
#include "json/value.h"
#include "sdk/app_analytics/desktop_app_analytics_sdk.h"
#include "sdk/attribution/desktop_attribution_sdk.h"

namespace {

using namespace Sdk;

// A file that cannot be opened gives an empty list, so the comparison with the expected records
// fails.
std::vector<Json::Value> ReadLines(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<Json::Value> lines;
    for (std::string line; std::getline(stream, line);) {
        Json::Value json = Json::Value::parse(line);
        // The time changes from run to run; without it whole records can be compared.
        json.erase("time");
        lines.push_back(json);
    }
    return lines;
}

// The permission bits without the file type, or -1 when stat fails, which no real mode equals.
// 0600 means read and write for the owner and nothing for anyone else.
int Mode(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Keeps what the SDK answers.
class Listener final : public Attribution::IConversionDataListener {
  public:
    void onConversionDataSuccess(const std::string& data) override { answers.push_back("success " + data); }
    void onConversionDataFail(const std::string& error) override { answers.push_back("fail " + error); }
    void onAppOpenAttribution(const std::string& data) override { answers.push_back("open " + data); }
    void onAppOpenAttributionFailure(const std::string& error) override {
        answers.push_back("open-fail " + error);
    }
    std::vector<std::string> answers;
};

TEST(DesktopAttributionSdk, AnswersOrganicAndWritesWhatTheAppHandsIt) {
    StorageTesting::TempDir dir;
    auto preferences = std::make_shared<Engine::MemoryPreferences>();
    // Nothing here creates the "data" folder, so the records can only be read back if the SDK
    // makes it.
    const auto file = dir.Path() / "data" / Attribution::DesktopAttributionSdk::kFileName;
    Attribution::DesktopAttributionSdk sdk(file, preferences);
    auto listener = std::make_shared<Listener>();
    sdk.InitSdk("dev-key", "app-id", listener);
    // Must come before StartSdk: the flag has no record of its own and is expected inside the
    // "start" record.
    sdk.AnonymizeUser(false);
    sdk.StartSdk();
    sdk.SetCustomerUserId("abc");
    sdk.SendEvent("target_chat_length_achieved", {{"length", "3"}});

    // No loop has been run, so the answer has to be given during the calls above, and exactly
    // once.
    EXPECT_EQ(listener->answers, std::vector<std::string>{R"(success {"af_status":"Organic"})"});
    EXPECT_EQ(ReadLines(file),
              (std::vector<Json::Value>{
                  {{"kind", "start"}, {"anonymized", false}},
                  {{"kind", "customer_user_id"}, {"userId", "abc"}},
                  {{"kind", "event"}, {"name", "target_chat_length_achieved"}, {"values", {{"length", "3"}}}},
              }));
    EXPECT_EQ(Mode(file), 0600);

    const std::string id = sdk.GetAppsFlyerId();
    EXPECT_EQ(id.size(), 32u);
    // A second instance on the same preferences and file plays the next launch, so the id cannot
    // come from the first object's memory.
    EXPECT_EQ(Attribution::DesktopAttributionSdk(file, preferences).GetAppsFlyerId(), id)
        << "kept across launches";
    EXPECT_EQ(Attribution::CallbackStringToDictionary("not json"), Json::Value::object());
}

TEST(DesktopAppAnalyticsSdk, WritesEventsWithTypedParameters) {
    StorageTesting::TempDir dir;
    const auto file = dir.Path() / AppAnalytics::DesktopAppAnalyticsSdk::kFileName;
    AppAnalytics::DesktopAppAnalyticsSdk sdk(file);
    sdk.SetUserId("abc");
    sdk.SetUserProperty("totalTokenSend", "7");
    // Each value must keep its type in the JSON: 5 and 0.25 stay numbers, while the text "2" stays
    // a string.
    sdk.LogEvent("assist_request",
                 {{"length", std::int64_t{5}}, {"share", 0.25}, {"session_number", std::string("2")}});

    EXPECT_EQ(ReadLines(file),
              (std::vector<Json::Value>{
                  {{"kind", "user_id"}, {"userId", "abc"}},
                  {{"kind", "user_property"}, {"name", "totalTokenSend"}, {"value", "7"}},
                  {{"kind", "event"},
                   {"name", "assist_request"},
                   {"parameters", {{"length", 5}, {"share", 0.25}, {"session_number", "2"}}}},
              }));
    EXPECT_EQ(Mode(file), 0600);
}

TEST(DesktopAppAnalyticsSdk, AFileThatCannotBeOpenedIsLoggedAndNothingBreaks) {
    StorageTesting::TempDir dir;
    // A regular file named "taken" makes it impossible to create or open anything beneath that
    // path.
    std::ofstream(dir.Path() / "taken") << "a file where the folder should be";
    // The capture starts before the SDK is built, so an error logged by the constructor counts as
    // well.
    Engine::LogCapture log;
    AppAnalytics::DesktopAppAnalyticsSdk sdk(dir.Path() / "taken" / "app_analytics.jsonl");
    EXPECT_NO_THROW(sdk.LogEvent("assist_request", {}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[AppAnalytics]"));
}

}  // namespace
