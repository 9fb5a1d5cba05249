// The backend as the app reaches it: its own web requests, addresses from its default settings.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/web_request.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "json/value.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using Engine::Net::WebRequest;
using Engine::Net::WebRequestResult;

// The default "backendUrl" with its port swapped for the server's.
std::string BackendUrl(int port) {
    std::string url = Engine::AppSettings().GetString(Engine::SettingKeys::BackendUrl);
    const auto hostEnd = url.find("127.0.0.1:") + std::string("127.0.0.1:").size();
    const auto pathStart = url.find('/', hostEnd);
    return url.replace(hostEnd, pathStart - hostEnd, std::to_string(port));
}

class AppClientTest : public ::testing::Test {
  protected:
    WebRequestResult Send(WebRequest request) { return Engine::Testing::AwaitResult(_loop, request.Send()); }
    // The token is sent as the bare header value, the form in which the user backend looks it up.
    WebRequest Call(const std::string& path, const std::string& method, const std::string& token) {
        WebRequest request(_base + path, method);
        request.SetRequestHeader("Authorization", token);
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetRequestHeader("Accept", "*/*");
        return request;
    }

    StorageTesting::TempDir _dir;
    // Port 0 picks a free port, so tests that run side by side do not collide. It is declared
    // before the address below, which needs the chosen port.
    StandIns::StandInServer _server{_dir.Path(), 0};
    std::string _base = BackendUrl(_server.Port());
    // Goes first, closing its kept-alive connections, so the server need not wait them out.
    Engine::Testing::VirtualLoop _loop;
};

TEST_F(AppClientTest, DefaultBackendUrlReachesTheUsersResource) {
    // Only the port was swapped, so the path in the default settings must already be the one the
    // server answers on.
    EXPECT_NE(_base.find(StandIns::UserBackendBasePath), std::string::npos);

    const auto registered = Send(WebRequest::Get(_base + "/register"));
    ASSERT_TRUE(registered.IsSuccess()) << registered.error;
    const std::string token = registered.text;

    const auto id = Send(Call("/id", "GET", token));
    ASSERT_TRUE(id.IsSuccess()) << id.error;
    EXPECT_FALSE(id.text.empty());

    auto upload = Call("/data", "POST", token);
    upload.SetBody(Json::Dump(Json::Value{{"UpdateTime", "2026-12-27T13:00:00"}}, Json::Format::Indented));
    const auto saved = Send(std::move(upload));
    ASSERT_TRUE(saved.IsSuccess()) << saved.error;
    EXPECT_TRUE(Json::Parse(saved.text).is_object());

    // An answer with an error status has to reach the app as a failure with its code.
    const auto refused = Send(Call("/id", "GET", "not-a-token"));
    EXPECT_EQ(refused.responseCode, 401);
    EXPECT_FALSE(refused.IsSuccess());
}

}  // namespace
