/*
 * Checks the JSON request wrapper against a loopback HTTP server: how it encodes queries, headers
 * and bodies, and which replies it takes as success. The world points the wrapper at the server
 * and runs the virtual loop until a call settles, giving back its value or its exception. HTTP
 * failures, oversized replies and timeouts arrive as WebRequestException, and replies that are not
 * a JSON object as JsonException.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "engine/testing/virtual_loop.h"
#include "json/exceptions.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using namespace QuilloSdk::Core;
using Engine::Testing::HttpReply;

struct WrapperWorld {
    Engine::Testing::VirtualLoop loop;
    Engine::Testing::LoopbackHttpServer server;
    JsonWebRequestWrapper wrapper;

    // The base URL is the server's root, so the paths given to the wrapper are the same as those
    // given to Route.
    WrapperWorld() { wrapper.SetBaseUrl(server.Url("")).AddHeader("Authorization", "Bearer t"); }

    template <class T>
    T Await(const Async::Task<T>& task) {
        return Engine::Testing::AwaitResult(loop, task);
    }
    // Hands the exception back instead of letting it through, so a test can look at its type. Null
    // means that the call succeeded.
    std::exception_ptr FailureOf(const Async::Task<Json::Value>& task) {
        try {
            Await(task);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
};

TEST(JsonWebRequestWrapper, QueryParametersArePercentEncodedInTheirOrder) {
    struct Case {
        JsonWebRequestWrapper::QueryParams params;
        std::string path;
    };
    // No parameters means no question mark. A space becomes %20, not a plus sign. The "ü" is two
    // bytes in UTF-8, C3 BC, and each is encoded; the characters ~._- need no encoding and stay.
    const Case cases[] = {
        {{}, "/p"},
        {{{"a", "1"}, {"b", "x"}}, "/p?a=1&b=x"},
        {{{"a b", "x&y=z"}, {"q", "100%"}}, "/p?a%20b=x%26y%3Dz&q=100%25"},
        {{{"ü", "~._-"}}, "/p?%C3%BC=~._-"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonWebRequestWrapper::AppendQuery("/p", c.params), c.path);

    // Sends the same encoding over the wire, to show that it is applied once and not encoded again
    // on the way.
    WrapperWorld world;
    world.server.Route("/p", HttpReply::Text(200, "{}", "application/json"));
    world.Await(world.wrapper.Get("/p", JsonWebRequestWrapper::QueryParams{{"a b", "x&y"}}));
    world.Await(world.wrapper.Get("/p", JsonWebRequestWrapper::QueryParams{}));
    auto requests = world.server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/p?a%20b=x%26y");
    EXPECT_EQ(requests[1].target, "/p");
}

TEST(JsonWebRequestWrapper, PostsCompactJsonWithTheHeadersInOrder) {
    WrapperWorld world;
    // An empty body is accepted for a POST, whereas the next test expects an empty GET reply to
    // fail.
    world.server.Route("/c", HttpReply::Text(200, "", "application/json"));
    Json::Value reply = world.Await(world.wrapper.Post("/c", Json::Parse(R"({"a": [1, 2]})"), 10));
    EXPECT_EQ(reply, Json::Value::object()) << "an empty reply is an empty object";
    auto request = world.server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, R"({"a":[1,2]})");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("Authorization"), "Bearer t");
}

TEST(JsonWebRequestWrapper, EveryOutcomeButAJsonObjectFailsTheCall) {
    enum class Failure { Parse, ClientError, ServerError, TooLarge };
    struct Case {
        const char* name;
        HttpReply reply;
        bool get;
        Failure failure;
    };
    // The status decides before the body, so a 404 fails although it carries a valid object. The
    // last body is 1,048,576 letters plus 8 characters of JSON around them, just over the cap.
    const Case cases[] = {
        {"empty GET reply", HttpReply::Text(200, ""), true, Failure::Parse},
        {"not an object", HttpReply::Text(200, "[1]"), false, Failure::Parse},
        {"not JSON", HttpReply::Text(200, "<html>"), true, Failure::Parse},
        {"404 with an object", HttpReply::Text(404, "{}"), true, Failure::ClientError},
        {"500", HttpReply::Text(500, "{}"), false, Failure::ServerError},
        // Refused while it arrives, not buffered whole first.
        {"over the 1 MB cap", HttpReply::Text(200, "{\"a\":\"" + std::string(1024 * 1024, 'x') + "\"}"), true,
         Failure::TooLarge},
    };
    for (const auto& c : cases) {
        WrapperWorld world;
        world.server.Route("/r", c.reply);
        auto task = c.get ? world.wrapper.Get("/r") : world.wrapper.Post("/r", Json::Value::object(), 10);
        std::exception_ptr failure = world.FailureOf(task);
        // Has to stop the test here, since rethrowing a null exception pointer is undefined
        // behaviour.
        ASSERT_TRUE(failure) << c.name;
        try {
            std::rethrow_exception(failure);
        } catch (const WebRequestException& error) {
            // The size limit is tested first because that reply has status 200, which says nothing
            // about the failure. Whatever is neither oversized nor a client error counts as a
            // server error.
            const Failure kind = error.Result() == Engine::Net::RequestResult::DataProcessingError
                                     ? Failure::TooLarge
                                 : error.IsClientError() ? Failure::ClientError
                                                         : Failure::ServerError;
            EXPECT_EQ(kind, c.failure) << c.name;
        } catch (const Json::JsonException&) {
            EXPECT_EQ(c.failure, Failure::Parse) << c.name;
        }
    }
}

TEST(JsonWebRequestWrapper, AGetThatNeverAnswersEndsWithinItsBound) {
    WrapperWorld world;
    HttpReply slow = HttpReply::Text(200, "{}");
    // The reply would be valid after 30 seconds. If the 200 ms bound were not applied, the call
    // would succeed late and the check for a failure would catch it.
    slow.delay = std::chrono::seconds(30);
    world.server.Route("/slow", slow);
    world.wrapper.SetGetTimeout(std::chrono::milliseconds(200));
    std::exception_ptr failure = world.FailureOf(world.wrapper.Get("/slow"));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), WebRequestException);
}

}  // namespace
