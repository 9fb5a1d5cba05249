#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/testing/temp_dir.h"
#include "json/value.h"
#include "stand_ins/stand_in_server.h"

namespace {

using StandIns::StandInServer;

const std::string kBase(StandIns::UserBackendBasePath);

// The calls as the app makes them: the token itself in "Authorization", JSON content type.
class Peer {
  public:
    explicit Peer(int port) : _client("127.0.0.1", port) {}

    httplib::Result Register() { return _client.Get(kBase + "/register"); }
    httplib::Result Get(const std::string& path, const std::string& token) {
        return _client.Get(kBase + path, Headers(token));
    }
    // Sign-in paths lie outside the base path, so "/signin/code" is sent as it stands while
    // "/data" becomes kBase + "/data".
    httplib::Result Post(const std::string& path, const std::string& token, const std::string& body) {
        return _client.Post(path.starts_with("/signin") ? path : kBase + path, Headers(token), body,
                            "application/json");
    }
    httplib::Result RequestCode(const std::string& account, const std::string& secret) {
        return Post("/signin/code", "", Json::Dump(Json::Value{{"account", account}, {"secret", secret}}));
    }
    // The secret is derived from the account name, so repeated calls for one account present the
    // same secret; a different one would get 403.
    std::string SignInCode(const std::string& account) {
        auto res = RequestCode(account, "secret of " + account);
        EXPECT_EQ(res->status, 200);
        return Json::Parse(res->body).at("code").get<std::string>();
    }
    static std::string AuthDocument(const std::string& code) {
        return Json::Dump(Json::Value{{"code", code}}, Json::Format::Indented);
    }

  private:
    // An empty token leaves the header out altogether instead of sending it empty, which is how
    // the tests make a call without credentials.
    static httplib::Headers Headers(const std::string& token) {
        httplib::Headers headers{{"Accept", "*/*"}};
        if (!token.empty()) headers.emplace("Authorization", token);
        return headers;
    }
    httplib::Client _client;
};

class UserBackendTest : public ::testing::Test {
  protected:
    // The lambda reads _now at each call, so Advance() takes effect on the running server. The
    // value is atomic because the server answers on another thread while the test blocks in the
    // client.
    StandIns::ServerOptions Options() {
        return {.now = [this] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(_now.load()));
        }};
    }
    void Advance(std::chrono::seconds by) { _now += by.count(); }

    // The server's clock, in seconds since the epoch.
    std::atomic<std::int64_t> _now = 1'800'000'000;
    // Declaration order matters: the clock and the folder are built before the server that uses
    // them and destroyed after it, and _peer needs the server's port.
    StorageTesting::TempDir _dir;
    // Optional so that a test can close the server early with reset(). Port 0 lets the system pick
    // a free port, read back through Port().
    std::optional<StandInServer> _server{std::in_place, _dir.Path(), 0, Options()};
    Peer _peer{_server->Port()};

    std::string RegisterToken() {
        auto res = _peer.Register();
        EXPECT_EQ(res->status, 200);
        return res->body;
    }
};

TEST_F(UserBackendTest, ProfileUploadedByOneDeviceIsFoundThroughTheBoundPlatformAccount) {
    const std::string token = RegisterToken();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(token, RegisterToken());

    auto id = _peer.Get("/id", token);
    ASSERT_EQ(id->status, 200);
    EXPECT_FALSE(id->body.empty());

    const Json::Value profile{{"AppVersion", "1.0"}, {"Packages", {{"Coins", 7}}}};
    auto upload = _peer.Post("/data", token, Json::Dump(profile, Json::Format::Indented));
    ASSERT_EQ(upload->status, 200);
    EXPECT_TRUE(Json::Parse(upload->body).is_object());

    auto bind = _peer.Post("/google/bind", token, Peer::AuthDocument(_peer.SignInCode("child")));
    ASSERT_EQ(bind->status, 200);
    EXPECT_FALSE(bind->body.empty());

    // Another device, its own anonymous account, the same platform account.
    const std::string other = RegisterToken();
    // A fresh code is needed although the account is the same, because the bind above spent the
    // first one.
    auto found = _peer.Post("/google/get", other, Peer::AuthDocument(_peer.SignInCode("child")));
    ASSERT_EQ(found->status, 200);
    EXPECT_EQ(Json::Parse(found->body), profile);

    // A valid code for an account that nobody bound gives 204 with no body, distinct from the 401
    // for a bad code.
    auto nobody = _peer.Post("/google/get", other, Peer::AuthDocument(_peer.SignInCode("stranger")));
    EXPECT_EQ(nobody->status, 204);
    EXPECT_TRUE(nobody->body.empty());
}

TEST_F(UserBackendTest, CallsWithoutAKnownTokenAreRefused) {
    // The code is valid, so the token alone can be the reason for each refusal below.
    const std::string code = _peer.SignInCode("child");
    for (const std::string token : {"", "0123456789abcdef0123456789abcdef", "' OR 1=1 --"}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(_peer.Get("/id", token)->status, 401);
        EXPECT_EQ(_peer.Post("/data", token, "{}")->status, 401);
        EXPECT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(code))->status, 401);
        EXPECT_EQ(_peer.Post("/google/get", token, Peer::AuthDocument(code))->status, 401);
    }
    // The refused calls did not spend the code.
    EXPECT_EQ(_peer.Post("/google/bind", RegisterToken(), Peer::AuthDocument(code))->status, 200);
}

TEST_F(UserBackendTest, SignInCodesAreSpentOnceAndUnknownOnesRefused) {
    const std::string token = RegisterToken();
    const std::string code = _peer.SignInCode("child");
    EXPECT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(code))->status, 200);
    EXPECT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(code))->status, 401);
    // Binding and lookup share the spent state: a code used up by one is refused by the other too.
    EXPECT_EQ(_peer.Post("/google/get", token, Peer::AuthDocument(code))->status, 401);
    EXPECT_EQ(_peer.Post("/google/get", token, Peer::AuthDocument("made-up"))->status, 401);
}

// Another program on the machine cannot mint codes for an account, nor take it over.
TEST_F(UserBackendTest, CodesAreForTheHolderOfTheAccountsFirstSecretAlone) {
    // A missing or empty secret gives 401, while a wrong one for a claimed account gives 403.
    EXPECT_EQ(_peer.Post("/signin/code", "", R"({"account": "child"})")->status, 401);
    EXPECT_EQ(_peer.Post("/signin/code", "", R"({"account": "child", "secret": ""})")->status, 401);
    EXPECT_EQ(_peer.RequestCode("child", "first")->status, 200);
    EXPECT_EQ(_peer.RequestCode("child", "second")->status, 403);
    EXPECT_EQ(_peer.RequestCode("child", "first")->status, 200);
    EXPECT_EQ(_peer.RequestCode("sibling", "second")->status, 200) << "each account keeps its own";

    // The account's first secret must outlast the server, so the same two secrets are tried again
    // after a restart.
    _server.reset();
    StandInServer second(_dir.Path(), 0);
    Peer peer(second.Port());
    EXPECT_EQ(peer.RequestCode("child", "second")->status, 403);
    EXPECT_EQ(peer.RequestCode("child", "first")->status, 200);
}

TEST_F(UserBackendTest, UnusedCodesExpire) {
    const std::string token = RegisterToken();
    const std::string early = _peer.SignInCode("child");
    // One second before the end of its lifetime the early code still works. The two codes made at
    // this moment are then aged by exactly one lifetime and refused, so the limit itself already
    // counts as expired.
    Advance(StandIns::SignInCodeLifetime - std::chrono::seconds(1));
    const std::string late = _peer.SignInCode("child");
    EXPECT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(early))->status, 200);
    const std::string expired = _peer.SignInCode("child");
    Advance(StandIns::SignInCodeLifetime);
    EXPECT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(late))->status, 401);
    EXPECT_EQ(_peer.Post("/google/get", token, Peer::AuthDocument(expired))->status, 401);
}

// The in-process entry that the fuzz target drives answers as a connection would.
TEST_F(UserBackendTest, ARequestGivenAsBytesIsAnsweredAsOnAConnection) {
    const std::string answer = _server->Answer("GET " + kBase + "/register HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    // The 4 skips the blank line that ends the headers; the rest is the body, which is the token.
    // It then works over the socket, so both entries share the same accounts.
    const std::string token = answer.substr(answer.find("\r\n\r\n") + 4);
    EXPECT_EQ(_peer.Get("/id", token)->status, 200);
    EXPECT_TRUE(_server->Answer("POST /signin/code HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}")
                    .starts_with("HTTP/1.1 400 "));
    // Input that cannot be parsed as a request yields an empty string, not an error response.
    EXPECT_EQ(_server->Answer("not http"), "");
}

// The token is valid throughout, so the body alone causes the 400. The cases cover truncated JSON,
// a non-object, an empty body, and a code or account that is absent, empty or of the wrong type.
TEST_F(UserBackendTest, MalformedBodiesAreRefusedWith400) {
    const std::string token = RegisterToken();
    struct Case {
        const char* path;
        const char* body;
    } cases[] = {
        {"/data", "{\"AppVersion\": "},
        {"/data", "[1, 2]"},
        {"/data", ""},
        {"/google/bind", "{}"},
        {"/google/get", "{\"code\": 5}"},
        {"/google/get", "not json"},
        {"/signin/code", "{}"},
        {"/signin/code", "{\"account\": \"\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        EXPECT_EQ(_peer.Post(c.path, token, c.body)->status, 400);
    }
}

TEST_F(UserBackendTest, OversizeBodiesAreRefusedWith413) {
    const std::string token = RegisterToken();
    // The wrapper keeps the body valid JSON at MaxBodyBytes + 9 bytes, so only its size can be at
    // fault.
    const std::string big = "\"" + std::string(StandIns::MaxBodyBytes, 'a') + "\"";
    auto res = _peer.Post("/data", token, "{\"x\": " + big + "}");
    // The result is empty when no response could be read, so it is checked before being
    // dereferenced.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

TEST_F(UserBackendTest, ASecondServerOnTheSameFolderKeepsAccountsProfilesAndBindings) {
    const std::string token = RegisterToken();
    const Json::Value profile{{"Name", "Mo"}};
    ASSERT_EQ(_peer.Post("/data", token, Json::Dump(profile))->status, 200);
    ASSERT_EQ(_peer.Post("/google/bind", token, Peer::AuthDocument(_peer.SignInCode("child")))->status, 200);
    // Left unspent on purpose: it is redeemed at the second server, which shows that pending codes
    // survive a restart as well.
    const std::string code = _peer.SignInCode("child");
    const std::string id = _peer.Get("/id", token)->body;
    _server.reset();

    StandInServer second(_dir.Path(), 0);
    Peer peer(second.Port());
    auto sameId = peer.Get("/id", token);
    ASSERT_EQ(sameId->status, 200);
    EXPECT_EQ(sameId->body, id);
    auto found = peer.Post("/google/get", token, Peer::AuthDocument(code));
    ASSERT_EQ(found->status, 200);
    EXPECT_EQ(Json::Parse(found->body), profile);
}

// The mask drops the file type bits and keeps the permission bits, so results compare directly
// with values such as 0600.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Under an open umask, in a new folder and in one an earlier run left readable to everyone.
TEST(UserBackendFilesTest, TheDataFolderAndItsFilesAreTheOwnersAlone) {
    StorageTesting::TempDir dir;
    const auto fresh = dir.Path() / "fresh";
    const auto earlier = dir.Path() / "earlier";
    std::filesystem::create_directory(earlier);
    // Set explicitly because the mode given by create_directory depends on the umask in force.
    std::filesystem::permissions(earlier, std::filesystem::perms(0755));
    for (const char* name :
         {"users.sqlite", "users.sqlite-wal", "users.sqlite-shm", "users.sqlite-journal"}) {
        std::ofstream(earlier / name).flush();
        std::filesystem::permissions(earlier / name, std::filesystem::perms(0644));
    }
    // With a umask of 0 nothing is masked off, so restrictive modes can come only from the server.
    // The umask is process-wide; the destructor restores it even when an ASSERT leaves the test
    // early.
    struct OpenUmask {
        mode_t saved = ::umask(0);
        ~OpenUmask() { ::umask(saved); }
    } openUmask;
    for (const auto& folder : {fresh, earlier}) {
        SCOPED_TRACE(folder.filename().string());
        {
            StandInServer server(folder, 0);
            // Registering makes the server write, so the database files exist when their modes are
            // read.
            ASSERT_EQ(Peer(server.Port()).Register()->status, 200);
            EXPECT_EQ(ModeOf(folder), 0700u);
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_EQ(ModeOf(entry.path()), 0600u) << entry.path().filename();
            // Makes sure that the loop above really covered a write-ahead log.
            EXPECT_TRUE(std::filesystem::exists(folder / "users.sqlite-wal"));
        }
        // Checked again once the server has closed, since shutting down may remove or rewrite
        // files.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(ModeOf(entry.path()), 0600u) << entry.path().filename();
    }
}

}  // namespace
