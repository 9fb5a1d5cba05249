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
#include "engine/storage/credential_store.h"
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

// Wraps a fixed address as a source the platform can ask. The lambda owns its copy of the text, so
// it stays valid after the argument is gone.
DesktopPlayGamesPlatform::BackendUrlSource Fixed(std::string url) {
    return [url = std::move(url)] { return url; };
}

class DesktopPlayGamesTest : public ::testing::Test {
  protected:
    // The callback writes to a local variable, so the answer has to come before Authenticate
    // returns. Without one the result is empty and matches no status.
    std::optional<SignInStatus> SignIn(DesktopPlayGamesPlatform& platform) {
        std::optional<SignInStatus> status;
        platform.Authenticate([&](SignInStatus answer) { status = answer; });
        return status;
    }
    std::string Code(DesktopPlayGamesPlatform& platform) {
        // The callback shares ownership of this slot, so a late delivery would not write to a
        // stack frame that is gone.
        auto code = std::make_shared<std::optional<std::string>>();
        platform.RequestServerSideAccess(true,
                                         [code](std::string delivered) { *code = std::move(delivered); });
        // Failure is also delivered, as an empty text, so the wait ends on the delivery and not on
        // a usable code.
        Engine::Testing::RunUntilSettled(_loop, [&] { return code->has_value(); });
        return **code;
    }
    Engine::Net::WebRequestResult Send(Engine::Net::WebRequest request) {
        return Engine::Testing::AwaitResult(_loop, request.Send());
    }

    // Platforms made here share `_credentials`, so two of them for one account find the same
    // stored secret.
    DesktopPlayGamesPlatform Platform(std::string account, std::string url) {
        return DesktopPlayGamesPlatform(std::move(account), _credentials, Fixed(std::move(url)));
    }

    // Declared before the server, which is built from its path; members are destroyed in reverse
    // order, so the server goes before its folder.
    StorageTesting::TempDir _dir;
    // Port 0 lets the system pick a free port, which is why addresses are built from Port().
    StandIns::StandInServer _server{_dir.Path(), 0};
    std::shared_ptr<Engine::MemoryCredentialStore> _credentials =
        std::make_shared<Engine::MemoryCredentialStore>();
    Engine::Testing::VirtualLoop _loop;
    Engine::LogCapture _log;
};

TEST_F(DesktopPlayGamesTest, TheLocalAccountSignsInAndItsCodeBindsOnTheBackend) {
    // The added slash must not spoil the address that the platform builds from it.
    auto platform = Platform("ada", Origin(_server.Port()) + "/");
    EXPECT_FALSE(platform.IsAuthenticated());
    EXPECT_EQ(SignIn(platform), SignInStatus::Success);
    EXPECT_TRUE(platform.IsAuthenticated());
    // The user id depends on the account name alone: 21 characters, and different for "ada" and
    // "bob".
    EXPECT_EQ(platform.LocalUserId(), DesktopPlayGamesPlatform::UserIdFor("ada"));
    EXPECT_EQ(platform.LocalUserId().size(), 21u);
    EXPECT_NE(DesktopPlayGamesPlatform::UserIdFor("ada"), DesktopPlayGamesPlatform::UserIdFor("bob"));

    const std::string code = Code(platform);
    ASSERT_FALSE(code.empty());
    // This second code is issued before the first one is bound below, so a newer code must not
    // cancel an older one.
    EXPECT_NE(Code(platform), code) << "every request gets a fresh code";

    const std::string users = Origin(_server.Port()) + std::string(StandIns::UserBackendBasePath);
    const auto token = Send(Engine::Net::WebRequest::Get(users + "/register"));
    ASSERT_TRUE(token.IsSuccess()) << token.error;
    Json::Value document = Json::Value::object();
    document["code"] = code;
    auto bind =
        Engine::Net::WebRequest::Post(users + "/google/bind", Json::Dump(document), "application/json");
    // The body of the register reply is the header value as it stands, with no scheme in front.
    bind.SetRequestHeader("Authorization", token.text);
    const auto bound = Send(std::move(bind));
    EXPECT_TRUE(bound.IsSuccess()) << bound.responseCode << " " << bound.text;

    const auto secret = _credentials->Get(std::string(DesktopPlayGamesPlatform::kSecretKeyPrefix) + "ada");
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ(secret->size(), 32u);
    // Neither the code nor the secret may appear in a log entry. Both were checked to be non-empty
    // first, because an empty text would be found in every message.
    for (const auto& entry : _log.Entries()) {
        EXPECT_EQ(entry.message.find(code), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(*secret), std::string::npos) << entry.message;
    }
}

// Another program on the machine, without the credential store, cannot mint codes for the account.
TEST_F(DesktopPlayGamesTest, OnlyTheHolderOfTheAccountsSecretGetsCodes) {
    auto platform = Platform("ada", Origin(_server.Port()));
    ASSERT_EQ(SignIn(platform), SignInStatus::Success);
    ASSERT_FALSE(Code(platform).empty());

    // The same account name with a new, empty credential store, so the secret kept in
    // `_credentials` is out of reach.
    DesktopPlayGamesPlatform stranger("ada", std::make_shared<Engine::MemoryCredentialStore>(),
                                      Fixed(Origin(_server.Port())));
    // Signing in is not where the stranger is refused; only the code request fails, with an empty
    // code and a warning.
    ASSERT_EQ(SignIn(stranger), SignInStatus::Success);
    EXPECT_EQ(Code(stranger), "");
    EXPECT_TRUE(_log.Contains(Engine::LogType::Warning, "[PlayGames] server auth code request failed"));

    EXPECT_FALSE(Code(platform).empty()) << "the stored secret is used again";
}

// The address is asked at every request, so it follows the source it is given.
TEST_F(DesktopPlayGamesTest, CodesComeFromTheBackendTheSourceNamesAtTheRequest) {
    std::string url = "not an address";
    // The source reads `url` by reference, so assigning to the variable changes the address for
    // the next request without touching the platform.
    DesktopPlayGamesPlatform platform("ada", _credentials, [&url] { return url; });
    ASSERT_EQ(SignIn(platform), SignInStatus::Success);
    EXPECT_EQ(Code(platform), "");
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u);

    // This address carries the backend's path, while other tests pass only the origin; both have
    // to lead to a code.
    url = Origin(_server.Port()) + std::string(StandIns::UserBackendBasePath);
    EXPECT_FALSE(Code(platform).empty());

    // A source that throws counts as having no address: the caller gets an empty code and not the
    // exception.
    platform.SetBackendUrlSource(
        []() -> std::string { throw System::InvalidOperationException("none yet"); });
    EXPECT_EQ(Code(platform), "");
}

TEST_F(DesktopPlayGamesTest, AnUnreachableBackendDeliversAnEmptyCode) {
    int closedPort = 0;
    {
        // The server takes a free port and is destroyed at the end of this block, which leaves a
        // port number that nothing is expected to listen on.
        StorageTesting::TempDir dir;
        StandIns::StandInServer gone(dir.Path(), 0);
        closedPort = gone.Port();
    }
    auto platform = Platform("ada", Origin(closedPort));
    ASSERT_EQ(SignIn(platform), SignInStatus::Success);
    EXPECT_EQ(Code(platform), "");
    EXPECT_TRUE(_log.Contains(Engine::LogType::Warning, "[PlayGames] server auth code request failed"));
}

TEST_F(DesktopPlayGamesTest, NoCodeWithoutASignedInAccount) {
    auto nobody = Platform("", Origin(_server.Port()));
    EXPECT_EQ(SignIn(nobody), SignInStatus::InternalError);
    EXPECT_EQ(nobody.LocalUserId(), "");

    std::optional<std::string> code;
    auto notYet = Platform("ada", Origin(_server.Port()));
    notYet.RequestServerSideAccess(true, [&](std::string delivered) { code = std::move(delivered); });
    // The loop is not run, so the callback must have been called inside the request. An optional
    // holding "" differs from an empty optional, which would mean that no answer came.
    EXPECT_EQ(code, std::optional<std::string>(""));
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u);
}

TEST(DesktopPlayGamesSettingsTest, TheDefaultsNameTheLocalPlayerAndTheStandInOrigin) {
    Engine::LogCapture log;
    auto platform = DesktopPlayGamesPlatform::FromSettings(Engine::AppSettings(),
                                                           std::make_shared<Engine::MemoryCredentialStore>());
    EXPECT_EQ(platform->Account(), "local-player");
    EXPECT_TRUE(log.Entries().empty());

    struct Case {
        const char* url;
        const char* origin;
    };
    // An origin is the scheme, host and port. The first address loses "/api/v1/Users" but keeps
    // 8470, and the last is cut at "?" although no slash comes before it.
    for (const Case& c : {Case{"http://127.0.0.1:8470/api/v1/Users", "http://127.0.0.1:8470"},
                          Case{"https://users.example", "https://users.example"},
                          Case{"https://users.example?x=1", "https://users.example"}}) {
        EXPECT_EQ(DesktopPlayGamesPlatform::OriginOf(c.url), c.origin) << c.url;
    }
    // In turn these have no scheme separator, an empty scheme and an empty host.
    for (const char* bad : {"users.example/api", "://users.example", "http:///api"}) {
        EXPECT_THROW(DesktopPlayGamesPlatform::OriginOf(bad), System::FormatException) << bad;
    }
}

// The app starts with such a setting; its calls to the backend fail.
TEST(DesktopPlayGamesSettingsTest, ABackendUrlThatIsNoAddressIsOneWarningNamingTheSetting) {
    // An empty text that was set explicitly draws the warning, unlike an absent setting, which
    // takes the default silently.
    for (const char* bad : {"", "users.example/api", "http:///api"}) {
        SCOPED_TRACE(bad);
        Engine::LogCapture log;
        Engine::AppSettings settings;
        settings.Set(Engine::SettingKeys::BackendUrl, bad);
        std::shared_ptr<DesktopPlayGamesPlatform> platform;
        ASSERT_NO_THROW(platform = DesktopPlayGamesPlatform::FromSettings(
                            settings, std::make_shared<Engine::MemoryCredentialStore>()));
        // Stops the test here on any other count, since the next lines read entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, Engine::LogType::Warning);
        EXPECT_NE(log.Entries()[0].message.find("the setting \"backendUrl\""), std::string::npos);

        // Signs in first, so that the empty code below comes from the bad address and not from a
        // missing account.
        platform->Authenticate([](SignInStatus) {});
        std::optional<std::string> code;
        platform->RequestServerSideAccess(true, [&](std::string delivered) { code = std::move(delivered); });
        EXPECT_EQ(code, std::optional<std::string>(""));
        EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u);
    }
}

TEST(DesktopPlayGamesReplyTest, OnlyACodeTextIsACode) {
    EXPECT_EQ(DesktopPlayGamesPlatform::ParseCodeReply(R"({"code": "abc"})"),
              std::optional<std::string>("abc"));
    // Refused in turn: no text, cut-off JSON, an array, a bare string, a number as the code, a key
    // in the wrong case, and a code holding the byte 0xff, which never occurs in UTF-8.
    for (const char* body :
         {"", "{", "[]", "\"abc\"", R"({"code": 5})", R"({"Code": "abc"})", "{\"code\": \"a\xff\"}"}) {
        EXPECT_EQ(DesktopPlayGamesPlatform::ParseCodeReply(body), std::nullopt) << body;
    }
}

}  // namespace
