// The desktop program as a process: started headless against the stand-in backend on loopback, it
// runs to the pet's main state and exits; a second start keeps the first one's account and profile.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/rendering/png.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"
#include "json/value.h"
#include "returning_family.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/sntp_responder.h"

extern char** environ;

namespace {

// The exit status, or -1 when the program did not end within the bound (it is killed then).
int RunProgram(const std::vector<std::string>& args, std::chrono::seconds bound) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -2;
    auto exited = std::async(std::launch::async, [pid] {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    });
    if (exited.wait_for(bound) != std::future_status::ready) {
        kill(pid, SIGKILL);
        exited.wait();
        return -1;
    }
    const int status = exited.get();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// The SDK token the stand-in collector takes and the settings give the program.
constexpr const char* kSdkToken = "0123456789abcdef0123456789abcdef";

StandIns::ServerOptions StandInOptions() {
    StandIns::ServerOptions options;
    options.collector.token = kSdkToken;
    return options;
}

// The stand-in backend, event collector and time server, and a settings file that points the
// program at them.
class AppProcess : public ::testing::Test {
  protected:
    AppProcess() {
        std::filesystem::create_directories(config);
        std::ofstream(config / "settings.json")
            << R"({"backendUrl": "http://127.0.0.1:)" << backend.Port() << StandIns::UserBackendBasePath
            << R"(", "collectorUrl": "http://127.0.0.1:)" << backend.Port() << R"(", "quilloApiKey": ")"
            << kSdkToken << R"(", "ntpPort": ")" << ntp.Port() << R"("})";
    }

    StorageTesting::TempDir folder;
    StandIns::StandInServer backend{folder.Path() / "stand-ins", 0, StandInOptions()};
    Engine::Testing::SntpResponder ntp;
    const std::filesystem::path config = folder.Path() / "config";
};

TEST_F(AppProcess, StartsToTheMainStateAndASecondStartKeepsTheAccountAndTheProfile) {
    const auto data = folder.Path() / "data";
    const std::vector<std::string> args{MOOBLE_BINARY, "--headless",   "--exit-after-start", "--data-dir",
                                        data.string(), "--config-dir", config.string()};

    ASSERT_EQ(RunProgram(args, std::chrono::seconds(60)), 0);
    const auto firstToken =
        Engine::CredentialStore(data / Engine::CredentialStore::kFileName).Get("BackendAuthToken");
    ASSERT_TRUE(firstToken.has_value()) << "the first start registered the device";
    const auto firstProfile = Json::Parse(
        Engine::Preferences(data / Engine::Preferences::kFileName).GetString("ProfileCache", "{}"));
    ASSERT_TRUE(firstProfile.contains("UpdateTime")) << "leaving saved the profile";
    ASSERT_TRUE(firstProfile.contains("Auth/ShowScreen"));

    ASSERT_EQ(RunProgram(args, std::chrono::seconds(60)), 0);
    EXPECT_EQ(Engine::CredentialStore(data / Engine::CredentialStore::kFileName).Get("BackendAuthToken"),
              firstToken);
    const auto secondProfile = Json::Parse(
        Engine::Preferences(data / Engine::Preferences::kFileName).GetString("ProfileCache", "{}"));
    EXPECT_EQ(secondProfile["Auth/ShowScreen"], firstProfile["Auth/ShowScreen"]);
    EXPECT_NE(secondProfile["UpdateTime"], firstProfile["UpdateTime"]) << "saved again on leaving";
}

// The app's analytics reach the stand-in collector: the launch's session events go with the
// second batch, 4 s after the client starts, well inside the 12 s run.
TEST_F(AppProcess, TheLaunchsAnalyticsReachTheCollector) {
    ASSERT_EQ(RunProgram({MOOBLE_BINARY, "--headless", "--screenshot",
                          (folder.Path() / "unused.png").string(), "--after", "12", "--data-dir",
                          (folder.Path() / "data").string(), "--config-dir", config.string()},
                         std::chrono::seconds(60)),
              0);
    const std::string request = std::string("GET ") + std::string(StandIns::CollectorBasePath) +
                                "received HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + kSdkToken +
                                "\r\nConnection: close\r\n\r\n";
    const std::string answer = backend.Answer(request);
    const Json::Value received = Json::Parse(answer.substr(answer.find("\r\n\r\n") + 4));
    std::vector<std::string> events;
    for (const auto& event : received["events"]) events.push_back(event["event_name"].get<std::string>());
    EXPECT_NE(std::find(events.begin(), events.end(), "session_first"), events.end()) << answer;
    bool lastSession = false;
    for (const auto& property : received["user_properties"])
        lastSession = lastSession || property["name"] == "__last_session__";
    EXPECT_TRUE(lastSession);
}

// Screenshots: one of a returning family's main state after the start-up, and a clear failure for
// a file that cannot be written.
TEST_F(AppProcess, AHeadlessScreenshotRunWritesTheFrameOrFailsNamingTheFile) {
    const auto shot = folder.Path() / "main.png";
    std::filesystem::create_directories(folder.Path() / "data");
    {
        Engine::Preferences preferences(folder.Path() / "data" / Engine::Preferences::kFileName);
        AppTest::SeedReturningFamily(preferences);
    }
    auto run = [&](const std::filesystem::path& file) {
        return RunProgram({MOOBLE_BINARY, "--headless", "--screenshot", file.string(), "--after", "3",
                           "--data-dir", (folder.Path() / "data").string(), "--config-dir", config.string()},
                          std::chrono::seconds(60));
    };

    ASSERT_EQ(run(shot), 0);
    const auto image = Engine::Png::Read(shot);
    EXPECT_EQ(image.Width(), 1080);
    EXPECT_EQ(image.Height(), 1920);
    // The pet's pink body below the middle of the frame.
    int pink = 0, all = 0;
    for (int y = 500; y < 900; y += 10)
        for (int x = 340; x < 740; x += 10, ++all) {
            const auto c = image.Get(x, y);
            pink += c.r > c.g + 20 && c.b > c.g;
        }
    EXPECT_GT(pink, all / 2) << "the frame shows the pet in the main state, not what the splash left";

    EXPECT_EQ(run(folder.Path() / "no-such-folder" / "main.png"), 1);
}

}  // namespace
