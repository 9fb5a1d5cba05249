// The desktop sign-in against the stand-in backend on loopback: the code it hands out is one the
// backend accepts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "json/value.h"
#include "sdk/play_games/desktop_play_games_platform.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/run_until_settled.h"

using namespace Sdk::PlayGames;

namespace {

std::string Origin(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

class DesktopPlayGamesTest : public ::testing::Test {
  protected:
    std::optional<SignInStatus> SignIn(DesktopPlayGamesPlatform& platform) {
        std::optional<SignInStatus> status;
        platform.Authenticate([&](SignInStatus answer) { status = answer; });
        return status;
    }
    std::string Code(DesktopPlayGamesPlatform& platform) {
        auto code = std::make_shared<std::optional<std::string>>();
        platform.RequestServerSideAccess(true,
                                         [code](std::string delivered) { *code = std::move(delivered); });
        Engine::Testing::RunUntilSettled(_loop, [&] { return code->has_value(); });
        return **code;
    }
    Engine::Net::WebRequestResult Send(Engine::Net::WebRequest request) {
        return Engine::Testing::AwaitResult(_loop, request.Send());
    }

    StorageTesting::TempDir _dir;
    StandIns::StandInServer _server{_dir.Path(), 0};
    Engine::Testing::VirtualLoop _loop;
    Engine::LogCapture _log;
};

TEST_F(DesktopPlayGamesTest, TheLocalAccountSignsInAndItsCodeBindsOnTheBackend) {
    DesktopPlayGamesPlatform platform("ada", Origin(_server.Port()) + "/");
    EXPECT_FALSE(platform.IsAuthenticated());
    EXPECT_EQ(SignIn(platform), SignInStatus::Success);
    EXPECT_TRUE(platform.IsAuthenticated());
    EXPECT_EQ(platform.LocalUserId(), DesktopPlayGamesPlatform::UserIdFor("ada"));
    EXPECT_EQ(platform.LocalUserId().size(), 21u);
    EXPECT_NE(DesktopPlayGamesPlatform::UserIdFor("ada"), DesktopPlayGamesPlatform::UserIdFor("bob"));

    const std::string code = Code(platform);
    ASSERT_FALSE(code.empty());
    EXPECT_NE(Code(platform), code) << "every request gets a fresh code";

    const std::string users = Origin(_server.Port()) + std::string(StandIns::UserBackendBasePath);
    const auto token = Send(Engine::Net::WebRequest::Get(users + "/register"));
    ASSERT_TRUE(token.IsSuccess()) << token.error;
    Json::Value document = Json::Value::object();
    document["code"] = code;
    auto bind =
        Engine::Net::WebRequest::Post(users + "/google/bind", Json::Dump(document), "application/json");
    bind.SetRequestHeader("Authorization", token.text);
    const auto bound = Send(std::move(bind));
    EXPECT_TRUE(bound.IsSuccess()) << bound.responseCode << " " << bound.text;

    for (const auto& entry : _log.Entries())
        EXPECT_EQ(entry.message.find(code), std::string::npos) << entry.message;
}

TEST_F(DesktopPlayGamesTest, AnUnreachableBackendDeliversAnEmptyCode) {
    int closedPort = 0;
    {
        StorageTesting::TempDir dir;
        StandIns::StandInServer gone(dir.Path(), 0);
        closedPort = gone.Port();
    }
    DesktopPlayGamesPlatform platform("ada", Origin(closedPort));
    ASSERT_EQ(SignIn(platform), SignInStatus::Success);
    EXPECT_EQ(Code(platform), "");
    EXPECT_TRUE(_log.Contains(Engine::LogType::Warning, "[PlayGames] server auth code request failed"));
}

TEST_F(DesktopPlayGamesTest, NoCodeWithoutASignedInAccount) {
    DesktopPlayGamesPlatform nobody("", Origin(_server.Port()));
    EXPECT_EQ(SignIn(nobody), SignInStatus::InternalError);
    EXPECT_EQ(nobody.LocalUserId(), "");

    std::optional<std::string> code;
    DesktopPlayGamesPlatform notYet("ada", Origin(_server.Port()));
    notYet.RequestServerSideAccess(true, [&](std::string delivered) { code = std::move(delivered); });
    EXPECT_EQ(code, std::optional<std::string>(""));
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u);
}

TEST(DesktopPlayGamesSettingsTest, TheDefaultsNameTheLocalPlayerAndTheStandInOrigin) {
    auto platform = DesktopPlayGamesPlatform::FromSettings(Engine::AppSettings());
    EXPECT_EQ(platform->Account(), "local-player");

    struct Case {
        const char* url;
        const char* origin;
    };
    for (const Case& c : {Case{"http://127.0.0.1:8470/api/v1/Users", "http://127.0.0.1:8470"},
                          Case{"https://users.example", "https://users.example"},
                          Case{"https://users.example?x=1", "https://users.example"}}) {
        EXPECT_EQ(DesktopPlayGamesPlatform::OriginOf(c.url), c.origin) << c.url;
    }
    for (const char* bad : {"users.example/api", "://users.example", "http:///api"}) {
        EXPECT_THROW(DesktopPlayGamesPlatform::OriginOf(bad), System::FormatException) << bad;
    }
}

}  // namespace
