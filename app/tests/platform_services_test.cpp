// The desktop platform services as the program composes them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composition/platform_services.h"
#include "app_test_world.h"
#include "di/container.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/testing/scripted_remote_config.h"
#include "json/value.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

// Base address of the user backend on this machine; the tests append paths such as "/register" to
// it.
std::string UsersUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(StandIns::UserBackendBasePath);
}

class DesktopPlatformTest : public ::testing::Test {
  protected:
    // Builds the platform from settings that hold nothing but the backend address set here, with
    // the app's folders inside the temporary one.
    App::PlatformServices Platform(const std::string& settingsBackendUrl) {
        Engine::AppSettings settings;
        settings.Set(Engine::SettingKeys::BackendUrl, settingsBackendUrl);
        const auto data = _folder.Path() / "app";
        return App::DesktopPlatform(Engine::AppPaths(data, data), settings, App::DefaultConfigsFolder());
    }
    // The project as composed: its remote configuration names the user backend.
    std::shared_ptr<Di::Container> Project(const std::string& remoteBackendUrl) {
        auto remoteConfig = std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
        remoteConfig->values["backendUrl"] = Services::RemoteConfig::ParameterVariant(remoteBackendUrl);
        auto project = Di::Container::Create();
        project->Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(remoteConfig);
        return project;
    }
    // Signs in and returns the server code, or an empty string when none could be had. The
    // optional tells "no answer yet" from an empty answer, which also ends the wait. It is shared
    // with the callback, so a delivery after this method has returned would still have somewhere
    // to write.
    std::string Code(Sdk::PlayGames::IPlayGamesPlatform& playGames) {
        playGames.Authenticate([](Sdk::PlayGames::SignInStatus) {});
        auto code = std::make_shared<std::optional<std::string>>();
        playGames.RequestServerSideAccess(true,
                                          [code](std::string delivered) { *code = std::move(delivered); });
        Engine::Testing::RunUntilSettled(_loop, [&] { return code->has_value(); });
        return **code;
    }

    // Must stay ahead of the backend, whose initializer takes its path; in reverse order of
    // destruction the server is also gone before its folder is removed.
    StorageTesting::TempDir _folder;
    // Port 0 lets the system pick a free port, so the tests ask Port() for the real one.
    StandIns::StandInServer _backend{_folder.Path() / "stand-ins", 0};
    Engine::Testing::VirtualLoop _loop;
    Engine::LogCapture _log;
};

// A remote override of the address must not send codes to one server and redeem them at another.
TEST_F(DesktopPlatformTest, SignInCodesComeFromTheBackendTheRemoteConfigurationNames) {
    // The port of a server that has already been shut down when the block ends: a well-formed
    // address with nobody answering. A code fetched from the settings' address would therefore not
    // arrive.
    int settingsPort = 0;
    {
        StorageTesting::TempDir dir;
        StandIns::StandInServer other(dir.Path(), 0);
        settingsPort = other.Port();
    }
    auto platform = Platform(UsersUrl(settingsPort));
    ASSERT_TRUE(platform.onComposed);
    auto project = Project(UsersUrl(_backend.Port()));
    // From here on the sign-in can read the remote configuration, which names the running backend
    // in place of the settings' address.
    platform.onComposed(*project);

    const std::string code = Code(*platform.playGames);
    ASSERT_FALSE(code.empty());
    const auto token = Engine::Testing::AwaitResult(
        _loop, Engine::Net::WebRequest::Get(UsersUrl(_backend.Port()) + "/register").Send());
    // Redeems the code at the backend the remote configuration names, under a freshly registered
    // user's token. The 200 shows that the server accepting the code is the one that issued it.
    auto bind = Engine::Net::WebRequest::Post(UsersUrl(_backend.Port()) + "/google/bind",
                                              Json::Dump(Json::Value{{"code", code}}), "application/json");
    bind.SetRequestHeader("Authorization", token.text);
    EXPECT_EQ(Engine::Testing::AwaitResult(_loop, bind.Send()).responseCode, 200);

    // Gives up the test's own pointer to the project. The empty code that follows depends on
    // onComposed not keeping the container alive.
    project.reset();
    EXPECT_EQ(Code(*platform.playGames), "") << "no project, no address";
}

TEST_F(DesktopPlatformTest, ABackendUrlThatIsNoAddressLeavesTheProgramRunning) {
    // One address is empty and the other lacks the scheme. Both are given to the settings and to
    // the remote configuration, so neither source offers a usable one.
    for (const char* bad : {"", "127.0.0.1:8470/api/v1/Users"}) {
        SCOPED_TRACE(bad);
        // Each pass counts its own warnings, so those of the previous address have to go first.
        _log.Clear();
        std::optional<App::PlatformServices> platform;
        // Built inside an optional so that the construction can be wrapped in the assertion and
        // the platform still be used after it.
        ASSERT_NO_THROW(platform.emplace(Platform(bad)));
        EXPECT_EQ(_log.Messages(Engine::LogType::Warning).size(), 1u);
        EXPECT_TRUE(_log.Contains(Engine::LogType::Warning, "\"backendUrl\""));

        auto project = Project(bad);
        platform->onComposed(*project);
        EXPECT_EQ(Code(*platform->playGames), "");
        platform.reset();
    }
}

// Where the desktop sign-in learns the project's remote configuration: at every composition.
class PlatformServicesComposition : public AppTest::AppWorld {};

TEST_F(PlatformServicesComposition, EveryCompositionHandsItsContainerToThePlatform) {
    // Weak pointers, so that recording a container does not prolong its life.
    std::vector<std::weak_ptr<Di::Container>> composed;
    // Has to be set before Start, as the composition it listens for happens during the start.
    onComposed = [&](Di::Container& project) { composed.push_back(project.weak_from_this()); };
    Start();
    Settle([&] { return app->IsMainStateApplied(); });
    ASSERT_EQ(composed.size(), 1u);
    auto project = composed[0].lock();
    // The container handed over is the app's own and not a copy or a child, and the size of 1
    // shows a single composition up to the main state.
    ASSERT_EQ(project.get(), &app->Container());
    EXPECT_NE(project->TryResolve<Services::RemoteConfig::IRemoteConfigService>(), nullptr);
}

}  // namespace
