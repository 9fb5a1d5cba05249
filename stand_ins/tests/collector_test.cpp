// The stand-in event collector: the token it takes, the documents it refuses, what it keeps.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/file_modes.h"
#include "json/value.h"
#include "relay_support.h"
#include "stand_ins/collector_documents.h"

namespace {

const std::string kToken = "collector-token";

// Sets the collector's token and leaves the other options at their defaults.
StandIns::ServerOptions WithToken(std::string token) {
    StandIns::ServerOptions options;
    options.collector.token = std::move(token);
    return options;
}

// The fields both kinds of document share, without braces, so that a test can splice them in after
// an opening one.
const std::string kIdentity =
    R"("platform": "android", "idfa": "", "idfv": "v", "idfq": "q-1", "appsflyer_uid": "")";
// One event has null parameters and the other an object, so both accepted forms pass through
// storage.
const std::string kEvents =
    "{" + kIdentity +
    R"(, "app_version": "1.4.0", "os_version": "14", "events": [)"
    R"({"event_name": "session_first", "event_params": null, "event_time_ms": 1},)"
    R"({"event_name": "tutorial_step", "event_params": {"step": 2}, "event_time_ms": 2}]})";
const std::string kUserProps =
    "{" + kIdentity + R"(, "user_properties": {"session_number": 3, "user_id": "u"}})";

// The folder is declared before the server, so it exists when the database is opened and is
// removed only after the server has stopped.
struct CollectorWorld {
    StorageTesting::TempDir dir;
    StandIns::StandInServer server;
    explicit CollectorWorld(std::string token = kToken)
        : server(dir.Path(), 0, WithToken(std::move(token))) {}

    // The default header carries kToken whatever token the server was configured with.
    httplib::Result Post(const std::string& call, const std::string& body,
                         const std::string& auth = "Bearer " + kToken) {
        return RelayTesting::Client(server.Port())
            .Post(std::string(StandIns::CollectorBasePath) + call, httplib::Headers{{"Authorization", auth}},
                  body, "application/json");
    }
    // Gives a default value when the call fails or is refused, so a comparison with the expected
    // text fails instead of the parser.
    Json::Value Received() {
        auto result = RelayTesting::Client(server.Port())
                          .Get(std::string(StandIns::CollectorBasePath) + "received",
                               httplib::Headers{{"Authorization", "Bearer " + kToken}});
        return result && result->status == 200 ? Json::Parse(result->body) : Json::Value();
    }
};

TEST(Collector, StoresTheBatchesItTakesAndShowsThemInOrder) {
    CollectorWorld c;
    auto events = c.Post("event", kEvents);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 200);
    EXPECT_EQ(events->body, "{}");
    ASSERT_EQ(c.Post("user-property", kUserProps)->status, 200);
    // Compared as text, which checks the order as well as the content. The two events stay in the
    // order sent, and the one object of user properties becomes an entry for each name.
    EXPECT_EQ(
        Json::Dump(c.Received()),
        R"({"events":[{"idfq":"q-1","event_name":"session_first","event_params":null,"event_time_ms":1},)"
        R"({"idfq":"q-1","event_name":"tutorial_step","event_params":{"step":2},"event_time_ms":2}],)"
        R"("user_properties":[{"idfq":"q-1","name":"session_number","value":3},)"
        R"({"idfq":"q-1","name":"user_id","value":"u"}]})");
    // Readable and writable by the owner alone.
    EXPECT_EQ(StorageTesting::ModeOf(c.dir / "collector.sqlite"), 0600u);
}

TEST(Collector, EveryCallNeedsTheBearerTokenOfItsSettings) {
    struct Case {
        const char* name;
        std::string configured, header;
    };
    // The last case matters most: without a configured token, "Bearer " followed by nothing would
    // equal the expected header, so a plain comparison would let the call in.
    const Case cases[] = {
        {"no header", kToken, ""},
        {"the token without Bearer", kToken, kToken},
        {"another token", kToken, "Bearer another"},
        {"no token configured", "", "Bearer "},
    };
    for (const auto& c : cases) {
        CollectorWorld world(c.configured);
        // The bodies are valid documents, so the 401 can only come from the token.
        for (const char* call : {"event", "user-property"})
            EXPECT_EQ(world.Post(call, call == std::string("event") ? kEvents : kUserProps, c.header)->status,
                      401)
                << c.name << " " << call;
        // Asked directly rather than through Received(), which would send the right token.
        auto inspect = RelayTesting::Client(world.server.Port())
                           .Get("/collector/received", httplib::Headers{{"Authorization", c.header}});
        EXPECT_EQ(inspect->status, 401) << c.name;
    }
}

TEST(Collector, RefusesWhatIsNotADocumentAndBodiesOverItsCap) {
    CollectorWorld c;
    const std::string event = R"({"event_name": "a", "event_params": null, "event_time_ms": 1})";
    // Wraps a list of events in otherwise valid fields, so that a refusal is due to the events
    // alone.
    auto events = [&](const std::string& list) {
        return "{" + kIdentity + R"(, "app_version": "1", "os_version": "1", "events": [)" + list + "]}";
    };
    // Each entry is meant to fail for the one reason it names. The last pairs a valid event with a
    // broken one, which must sink the whole document.
    const std::pair<const char*, std::string> refused[] = {
        {"not JSON", "{"},
        {"no events", "{" + kIdentity + "}"},
        {"a bad event name",
         events(R"({"event_name": "bad name!", "event_params": null, "event_time_ms": 1})")},
        {"an empty event name", events(R"({"event_name": "", "event_params": null, "event_time_ms": 1})")},
        {"params of another kind", events(R"({"event_name": "a", "event_params": [1], "event_time_ms": 1})")},
        {"a time that is no integer",
         events(R"({"event_name": "a", "event_params": null, "event_time_ms": "1"})")},
        {"a good event beside a bad one", events(event + R"(, {"event_name": 5})")},
    };
    for (const auto& [name, body] : refused) EXPECT_EQ(c.Post("event", body)->status, 400) << name;
    EXPECT_EQ(c.Post("user-property", "{" + kIdentity + R"(, "user_properties": [1]})")->status, 400);
    // Trailing spaces keep the document valid JSON, so only its size can be the reason for the
    // 413.
    std::string huge = events(event) + std::string(StandIns::MaxCollectorBodyBytes, ' ');
    EXPECT_EQ(c.Post("event", huge)->status, 413);
    EXPECT_TRUE(c.Received()["events"].empty()) << "nothing of a refused document is kept";
    // Shows that the document the cases are built from is accepted when its event is good.
    EXPECT_TRUE(StandIns::Collector::ParseEventsDocument(events(event)));
}

}  // namespace
