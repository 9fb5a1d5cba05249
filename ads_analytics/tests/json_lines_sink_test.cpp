/*
 * Checks the JSON-lines sink mostly as the installed analytics service uses it, with a real file
 * in a temporary folder. Compose wires paths, config, hub and service in a container, but
 * analytics start only when the test calls Bootstrap. From then on, calls on the service go
 * through the hub to the sink, which writes one JSON object per line to analytics.jsonl. The tests
 * read that file back to check its content, its growth across restarts and its mode, and they also
 * put a folder in its place to see the service carry on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/analytics_hub_installer.h"
#include "ads_analytics/json_lines_analytics_sink.h"
#include "di/container.h"
#include "engine/log.h"
#include "engine/storage/app_paths.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/services/analytics/analytics_service.h"
#include "foundation/services/analytics/analytics_service_installer.h"
#include "json/value.h"

namespace {

using namespace Services::Analytics;

class JsonLinesSinkTest : public ::testing::Test {
  protected:
    JsonLinesSinkTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. Leftovers of an earlier run are removed next.
        folder = std::filesystem::temp_directory_path() /
                 ("mooble-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // Fixes the "time" that the written lines carry.
        Engine::WallClock::SetForTests(System::DateTime(2025, 3, 4, 10, 0, 0, 0, System::DateTimeKind::Utc));
    }
    ~JsonLinesSinkTest() override {
        // Disposed of before the folder is deleted, so that the services are finished with the
        // file. The pointer is null if a test never composed or has reset it.
        if (container) container->Dispose();
        std::filesystem::remove_all(folder);
    }

    std::shared_ptr<IAnalyticsService> Compose() {
        // Replaces the container without disposing of the old one, so a test that composes twice
        // disposes of the first itself.
        container = Di::Container::Create();
        container->BindInstance(std::make_shared<Engine::AppPaths>(folder / "data", folder / "config"));
        container->BindInstance(std::make_shared<Configs::AnalyticsConfig>());
        container->Install<Zorbin::Analytics::AnalyticsHubInstaller>();
        container->Install<AnalyticsServiceInstaller>();
        container->Initialize();
        return container->Resolve<IAnalyticsService>();
    }
    // Reads the file afresh on every call, so it shows only what has really been written. A
    // missing file gives an empty list.
    std::vector<Json::Value> Lines() const {
        std::vector<Json::Value> lines;
        std::ifstream file(folder / "data" / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) lines.push_back(Json::Parse(line));
        return lines;
    }

    // Declared before the container and therefore destroyed after it, so the loop is still there
    // while the services go down.
    Engine::Testing::VirtualLoop loop;
    std::filesystem::path folder;
    std::shared_ptr<Di::Container> container;
};

TEST_F(JsonLinesSinkTest, EventsReachTheFileInTheDataFolderOnceAnalyticsHasStarted) {
    auto service = Compose();
    service->SetUserId("lost");  // before the start no sink is registered
    auto parameters = MakeParameters({{"length", 5}, {"speed", 0.1f}, {"voice", true}, {"none", nullptr}});
    // Unlike the user id above, an event tracked before the start is held back and becomes the
    // first line.
    service->TrackEvent("assist", "request", parameters);
    service->Bootstrap().GetResult();
    service->SetUserId("abc");
    service->SetUserProperty("age", 7);
    // Long enough for one session-duration event, the fourth line, and too short for a second.
    loop.RunFor(15.05);

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The float 0.1f must be written as 0.1, without the extra digits of its double value. Bool
    // and null keep their JSON kinds.
    EXPECT_EQ(lines[0], Json::Parse(R"({"time":"2025-03-04T10:00:00Z","kind":"event","name":"assist_request",
        "category":"assist","action":"request","parameters":{"length":5,"speed":0.1,"voice":true,"none":null,"session_number":"0","retention_day":"0"}})"));
    EXPECT_EQ(lines[1]["kind"], "user_id");
    EXPECT_EQ(lines[1]["userId"], "abc");
    EXPECT_EQ(lines[2]["kind"], "user_property");
    EXPECT_EQ(lines[2]["value"], 7);
    EXPECT_EQ(lines[3]["name"], "session_duration_tracker_");
    EXPECT_EQ(lines[3]["parameters"], Json::Parse(R"({"session_number":"0","retention_day":"0"})"))
        << "a hub without a session store counts none";
    // An event tracked without options has no such key, not even a null one.
    EXPECT_FALSE(lines[3].contains("options"));
}

TEST_F(JsonLinesSinkTest, TheFileIsAppendedToAcrossRestarts) {
    for (const char* action : {"first", "second"}) {
        auto service = Compose();
        service->Bootstrap().GetResult();
        service->TrackEvent("app", action, nullptr, MakeParameters({{"flush", true}}));
        // Ends the first run completely, so the second opens a file that already has a line and
        // must add to it.
        container->Dispose();
        container.reset();
    }
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["action"], "first");
    EXPECT_EQ(lines[1]["action"], "second");
    EXPECT_EQ(lines[1]["options"], Json::Parse(R"({"flush":true})"));
}

TEST_F(JsonLinesSinkTest, TheFileAndItsFolderAreTheUsersAloneWhateverTheUmask) {
    // With a umask of 0 the system takes away no permission bits, so the strict modes can come
    // only from the code under test.
    StorageTesting::ScopedUmask open(0);
    std::filesystem::create_directories(folder / "data");
    // A folder and file that others can read already exist, so opening them must tighten the modes
    // to 0700 and 0600.
    std::filesystem::permissions(folder / "data", std::filesystem::perms(0755));
    std::ofstream(folder / "data" / "analytics.jsonl").flush();
    std::filesystem::permissions(folder / "data" / "analytics.jsonl", std::filesystem::perms(0644));
    auto service = Compose();
    service->Bootstrap().GetResult();
    service->TrackEvent("app", "first");
    EXPECT_EQ(StorageTesting::ModeOf(folder / "data"), 0700u);
    EXPECT_EQ(StorageTesting::ModeOf(folder / "data" / "analytics.jsonl"), 0600u);
    // The loop has not run since the event, so the line must have reached the file during the
    // call.
    EXPECT_EQ(Lines().size(), 1u);

    // The second half covers a file that has to be created rather than one whose mode is
    // corrected.
    std::filesystem::remove(folder / "data" / "analytics.jsonl");
    container->Dispose();
    Compose()->Bootstrap().GetResult();
    EXPECT_EQ(StorageTesting::ModeOf(folder / "data" / "analytics.jsonl"), 0600u) << "created so";
}

TEST_F(JsonLinesSinkTest, AFileThatCannotBeOpenedIsLoggedAndAnalyticsGoOnWithoutIt) {
    // Opening a folder for writing fails for every user, root included, which a mere change of
    // permissions would not ensure.
    std::filesystem::create_directories(folder / "data" / "analytics.jsonl");  // a folder in its place
    Engine::LogCapture log;
    auto service = Compose();
    auto started = service->Bootstrap();
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_NO_THROW(started.GetResult());
    EXPECT_NO_THROW(service->TrackEvent("app", "background"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "analytics go on without the JSON-lines file"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "analytics.jsonl"));
}

// Built directly, the sink throws and names the path; it is the service that turns such a failure
// into a log entry.
TEST(JsonLinesSink, AFileThatCannotBeOpenedIsAClearError) {
    try {
        Zorbin::Analytics::JsonLinesModule::JsonLinesAnalyticsSink sink(
            "/nonexistent-folder/analytics.jsonl");
        ADD_FAILURE() << "opened";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/analytics.jsonl"), std::string::npos);
    }
}

}  // namespace
