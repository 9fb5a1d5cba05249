/*
 * Runs the installed analytics modules through two launches on consecutive days and checks what
 * ends up in their output files and preferences. Each Launch builds a new container, while the
 * temporary directory and the preferences stay the same, as on one device. A virtual loop and a
 * fixed clock drive the asynchronous work and the dates, so the test needs no real waiting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads_analytics/analytics_hub_installer.h"
#include "ads_analytics/attribution/i_attribution_device_id.h"
#include "di/container.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "json/value.h"

namespace {

using namespace Zorbin::Analytics;
using System::DateTime;
using System::DateTimeKind;

// One launch as the analytics facade starts it: the modules register, then the hub initialises.
struct Launch {
    // The paths are bound before the modules are resolved, so their files land in the test's own
    // directory.
    explicit Launch(const Engine::AppPaths& paths) : container(Di::Container::Create()) {
        container->Bind<Engine::AppPaths>().FromInstance(std::make_shared<Engine::AppPaths>(paths));
        container->Install<AnalyticsHubInstaller>();
        auto attribution = container->Resolve<AppsFlyerModule::IAppsFlyerAnalyticsModule>();
        // Only length_achieved of target_chat is permitted here, which is what keeps the session
        // events out of the attribution file checked at the end.
        attribution->Initialize(
            "app-id", "dev-key",
            AppsFlyerModule::PermittedEvents{{"target_chat", std::set<std::string>{"length_achieved"}}}, 30,
            false);
        container->Resolve<FirebaseModule::IFirebaseAnalyticsModule>()->Initialize();
        container->Resolve<IAnalyticsHub>()->Initialize();
        // Started but not awaited: the test has to run its loop until this task completes.
        fill = attribution->FillAttribution(8);
    }
    std::shared_ptr<Di::Container> container;
    Async::Task<> fill;
};

// "<name> session_number=… retention_day=…" of the app-analytics file's session events.
std::vector<std::string> SessionEvents(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> events;
    for (std::string text; std::getline(stream, text);) {
        const Json::Value line = Json::Value::parse(text);
        const std::string name = line.value("name", "");
        // The file also holds other lines, so anything that is not an event with a session_ name
        // is passed over.
        if (line["kind"] != "event" || !name.starts_with("session_")) continue;
        // Both parameters are expected as JSON strings; a number would make get throw and fail the
        // test.
        events.push_back(name + " session_number=" + line["parameters"]["session_number"].get<std::string>() +
                         " retention_day=" + line["parameters"]["retention_day"].get<std::string>());
    }
    return events;
}

TEST(AnalyticsHubInstaller, TwoLaunchesReachTheDesktopSdksWithTheirSessionAndRetention) {
    Engine::Testing::VirtualLoop loop;
    StorageTesting::TempDir dir;
    const Engine::AppPaths paths(dir.Path() / "data", dir.Path() / "config");
    auto preferences = std::make_shared<Engine::MemoryPreferences>();
    // The instance is global, so it is set before the first launch and cleared once the second is
    // over. Both launches see the same stored values.
    Engine::Preferences::SetInstance(preferences);

    Engine::WallClock::SetForTests(DateTime(2026, 3, 10, 9, 0, 0, 0, DateTimeKind::Utc));
    {
        // The inner scope ends the first launch before the clock moves, so two launches never
        // overlap.
        Launch first(paths);
        loop.RunUntil([&] { return first.fill.IsCompleted(); });
        // Rethrows if filling the attribution failed; completion alone would not show that.
        first.fill.GetResult();
        EXPECT_FALSE(
            first.container->Resolve<AppsFlyerModule::IAttributionDeviceId>()->GetAppsFlyerId().empty());
    }
    // The next calendar day, 33 hours later, which should give retention day 1.
    Engine::WallClock::SetForTests(DateTime(2026, 3, 11, 18, 0, 0, 0, DateTimeKind::Utc));
    {
        Launch second(paths);
        loop.RunUntil([&] { return second.fill.IsCompleted(); });
    }
    Engine::Preferences::SetInstance(nullptr);

    // The first launch gives two events, session_first and session_started, both with session 1
    // and day 0. The second gives only session_started, with session 2 and day 1.
    EXPECT_EQ(SessionEvents(paths.DataFile("app_analytics.jsonl")),
              (std::vector<std::string>{"session_first session_number=1 retention_day=0",
                                        "session_started session_number=1 retention_day=0",
                                        "session_started session_number=2 retention_day=1"}));
    std::ifstream attribution(paths.DataFile("attribution.jsonl"));
    std::string text((std::istreambuf_iterator<char>(attribution)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("session_"), std::string::npos) << "session events are not permitted to attribution";
    // Filling the attribution leaves its result in the preferences, here an organic install.
    EXPECT_EQ(preferences->GetString("AF_ATTRIBUTION_CACHE"), R"({"af_status":"Organic"})");
}

}  // namespace
