/*
 * Runs the remote-config client on a virtual loop: it fetches a document, caches it, applies
 * conditions and experiments and reports the chosen variants. An install keeps one preferences
 * store, so calling Start twice acts as a second process run and shows what was persisted. Start
 * comes before FetchConfig, and Activate works on the document that FetchConfig obtained. Where an
 * experiment decides, the random draws are scripted. Later tests cover old or unreadable caches,
 * slow or oversized answers, and the facade that adds defaults.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/varrel/varrel.h"
#include "ads_analytics/varrel/varrel_storage.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/wall_clock.h"
#include "foundation/configs/remote_config_defaults.h"
#include "foundation/services/remote_config/remote_config_service.h"
#include "json/value.h"
#include "quillo_test_support.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"
#include "varrel_test_support.h"

namespace {

using namespace QuilloSdk::Varrel;
using Engine::Testing::AwaitResult;
using Engine::Testing::HttpReply;
using Engine::Testing::RunUntilSettled;

const std::string kConfigPath = "/api/v1.0/config";
const std::string kReportPath = "/api/v1.0/experiment-variant";

std::string Origin(const Engine::Testing::LoopbackHttpServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.Port());
}

// One install: the SDK and the client over one preferences store, against a server at `url`.
// Starting again makes a new process run over the same store.
struct Install : QuilloTesting::SdkWorld {
    // Fixed answers to the client's random draws, so that entry and variant can be worked out by
    // hand. The tests fill them before Start, which hands them to the client.
    VarrelTesting::ScriptedDraws draws;
    std::shared_ptr<QuilloSdk::Core::Quillo> quillo;
    std::shared_ptr<Varrel> varrel;

    // The SDK is initialized before the client is built on it. Its geolocation lookup goes to the
    // same server, so a start adds a request of its own, which the tests that count requests allow
    // for. The loop and the preferences are left as they are on a repeated start.
    void Start(const std::string& url,
               std::chrono::milliseconds configTimeout = VarrelApi::kDefaultConfigTimeout) {
        quillo = std::make_shared<QuilloSdk::Core::Quillo>(preferences, QuilloTesting::FixedPlatform(),
                                                           url + "/geoip");
        AwaitResult(loop, quillo->Initialize("sdk-token"));
        varrel = std::make_shared<Varrel>(quillo, url, draws.Draws(), configTimeout);
        varrel->Initialize();
    }
    // Awaits the fetch first, since Activate needs its document. The argument is the age in
    // seconds up to which a cached document is used without asking the server.
    std::shared_ptr<VarrelConfig> FetchAndActivate() {
        AwaitResult(loop, varrel->FetchConfig(3600));
        return AwaitResult(loop, varrel->Activate());
    }
    // Takes the key without the SDK prefix, which the storage adds itself.
    std::string Stored(std::string_view key) { return storage->GetString(key); }
};

// The stand-in outlives the install, so that the install's open connections close first.
struct StandInHost {
    StorageTesting::TempDir dir;
    StandIns::StandInServer server{dir.Path(), 0};
};

// The base order matters: StandInHost is built before Install and destroyed after it. Swapping the
// two would stop the server while the install still holds connections.
struct StandInInstall : StandInHost, Install {
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    httplib::Client peer{"127.0.0.1", server.Port()};

    // Uses a separate blocking client that does not need the virtual loop, so it can be called
    // inside a condition while that loop is being run.
    Json::Value Reports() {
        return Json::Parse(peer.Get(kReportPath, {{"Authorization", "Bearer test"}})->body)["reports"];
    }
};

TEST(VarrelClient, AppliesTheStandInsConditionAndExperimentAndReportsTheVariant) {
    StandInInstall install;
    install.draws = {{0.5f}, {80.0f}};  // entered; the second variant's share is 50 to 100
    install.Start(install.url);
    const auto config = install.FetchAndActivate();
    EXPECT_DOUBLE_EQ(config->GetValue("assistantTextSpeed").DoubleValue(), 0.08)
        << "the geolocation condition";
    EXPECT_EQ(config->GetValue("targetBubbleTapsCount").LongValue(), 3) << "the experiment's second variant";
    EXPECT_EQ(config->GetValue("suggestionsCount").LongValue(), 3);
    // A key that the document lacks reads as the text 0 rather than failing.
    EXPECT_EQ(config->GetValue("unknown").StringValue(), "0");
    // Activation does not wait for the report, which is sent while the loop runs on.
    RunUntilSettled(install.loop, [&] { return !install.Reports().empty(); });
    EXPECT_EQ(install.Reports(), (Json::Value{{{"idfq", install.quillo->DeviceProps().GetIDFQ()},
                                               {"experiment_id", 1},
                                               {"variant_id", 2}}}));
    EXPECT_EQ(install.Stored(VarrelStorage::kSavedVariants), R"({"1":2})");
    // The server has the report before the client has handled the reply, so the emptied map is
    // awaited separately. The saved variant stays; only the note that it is unreported goes.
    RunUntilSettled(install.loop, [&] { return install.Stored(VarrelStorage::kUnreportedVariants) == "{}"; });
}

// Saving only after a successful report loses the choice when the report fails: by the next
// start the install is no new user any more.
TEST(VarrelClient, AVariantEnteredWhileTheReportFailsIsKeptAndReportedLater) {
    Engine::Testing::LoopbackHttpServer service;
    // Experiment 7 takes new users only, at 100 percent, and has a single variant, 3, which raises
    // speed from 1 to 5. A speed of 5 therefore shows that the variant is in force.
    const Json::Value document = {
        {"remote_config",
         {{"parameters",
           {{{"id", 1},
             {"key", "speed"},
             {"value", 1},
             {"description", ""},
             {"conditions", Json::Value::array()}}}},
          {"conditions", Json::Value::array()}}},
        {"experiments",
         {{{"id", 7},
           {"name", "new users"},
           {"description", ""},
           {"status", "running"},
           {"new_users_only", true},
           {"percentage", 100},
           {"variants",
            {{{"id", 3},
              {"name", "fast"},
              {"percentage", nullptr},
              {"parameters", {{{"key", "speed"}, {"value", 5}, {"use_default_value", false}}}}}}},
           {"segments", Json::Value::array()},
           {"performed_events", Json::Value::array()}}}}};
    service.Route(kConfigPath, HttpReply::Text(200, Json::Dump(document), "application/json"));
    service.Route(kReportPath, HttpReply::Text(503, "busy"));
    service.Route("/geoip", HttpReply::Text(200, "{}"));
    Install install;
    install.draws = {{0.1f}, {10.0f}};
    const std::string url = Origin(service);
    install.Start(url);
    Engine::LogCapture log;
    // The variant's value applies at once, although the report is about to fail.
    EXPECT_EQ(install.FetchAndActivate()->GetValue("speed").LongValue(), 5);
    RunUntilSettled(install.loop, [&] { return service.RequestCount() >= 3; });  // geo, config, report
    // Both maps hold the choice: the saved one keeps it for later starts, the unreported one marks
    // it as still to be sent.
    EXPECT_EQ(install.Stored(VarrelStorage::kSavedVariants), R"({"7":3})");
    EXPECT_EQ(install.Stored(VarrelStorage::kUnreportedVariants), R"({"7":3})");

    // Sent again after the pause, during the same run.
    service.Route(kReportPath, HttpReply::Text(500, "down"));
    // Goes one second past the pause in virtual time, so the retry is due. The fourth request
    // awaited next is that retry.
    install.loop.RunFor(std::chrono::duration<double>(Varrel::kFirstReportRetry).count() + 1);
    RunUntilSettled(install.loop, [&] { return service.RequestCount() >= 4; });

    // The next start: no new user, the variant kept without a draw, the report finally accepted.
    service.Route(kReportPath, HttpReply::Text(200, ""));
    install.Start(url);
    EXPECT_EQ(install.FetchAndActivate()->GetValue("speed").LongValue(), 5);
    RunUntilSettled(install.loop, [&] { return install.Stored(VarrelStorage::kUnreportedVariants) == "{}"; });
    // The unreported map empties after an accepted report, so the last recorded request is that
    // report.
    const auto requests = service.Requests();
    const Json::Value last = Json::Parse(requests.back().body);
    EXPECT_EQ(requests.back().path, kReportPath);
    EXPECT_EQ(last["variants"], (Json::Value{{{"experiment_id", 7}, {"variant_id", 3}}}));
    EXPECT_EQ(requests.back().Header("Authorization"), "Bearer sdk-token");
}

TEST(VarrelClient, FetchesWhenTheCacheIsOldOrItsTimeLiesAhead) {
    struct Case {
        const char* name;
        std::optional<std::chrono::minutes> fetchedAgo;  // none: never fetched
        bool asks;
    };
    // Against the limit of 3600 seconds, ten minutes is 600 and still fresh, while two hours is
    // 7200 and too old. A time in the future counts as old too; otherwise a clock set back would
    // keep the cache in use until that time had passed.
    const std::vector<Case> cases = {
        {"never fetched", std::nullopt, true},
        {"ten minutes ago", std::chrono::minutes(10), false},
        {"two hours ago", std::chrono::minutes(120), true},
        {"a day ahead (clock set back)", std::chrono::minutes(-24 * 60), true},
        {"ten minutes ago, unreadable", std::chrono::minutes(10), true},
    };
    for (const Case& c : cases) {
        Engine::Testing::LoopbackHttpServer service;
        service.Route(kConfigPath, HttpReply::Text(200, R"({"fresh": true})", "application/json"));
        service.Route("/geoip", HttpReply::Text(200, "{}"));
        Install install;
        const auto now = System::DateTime::FromUnixTimeMilliseconds(1'800'000'000'000);
        // The clock is fixed before the client starts, so the ages it computes match those written
        // below.
        Engine::WallClock::SetForTests(now);
        if (c.fetchedAgo) {
            // The ending of the case name selects a document cut short. Its time is still recent,
            // so the broken text is the only reason to ask again.
            install.storage->SetString(
                VarrelStorage::kFetchCache,
                std::string_view(c.name).ends_with("unreadable") ? R"({"cached")" : R"({"cached": true})");
            // A negative age moves the time forward: minus 1440 minutes adds 86,400,000 ms to now.
            install.storage->SetString(
                VarrelStorage::kFetchTime,
                std::to_string(now.ToUnixTimeMilliseconds() -
                               std::chrono::duration_cast<std::chrono::milliseconds>(*c.fetchedAgo).count()));
        }
        const std::string url = Origin(service);
        install.Start(url);
        // Taken after Start, so that the geolocation request is not counted as a config fetch.
        const std::size_t before = service.RequestCount();
        const Json::Value document = AwaitResult(install.loop, install.varrel->FetchConfig(3600));
        EXPECT_EQ(service.RequestCount() - before, c.asks ? 1u : 0u) << c.name;
        // The served document contains fresh and the stored one cached, so the key tells where the
        // result came from.
        EXPECT_EQ(document.contains("fresh"), c.asks) << c.name;
    }
}

TEST(VarrelClient, AFailedFetchFallsBackToTheCacheAndWithoutOneFails) {
    Engine::Testing::LoopbackHttpServer service;
    HttpReply slow = HttpReply::Text(200, R"({"late": true})", "application/json");
    // The answer takes two seconds and the client is given 100 ms, so the fetch ends at its time
    // limit.
    slow.delay = std::chrono::milliseconds(2'000);
    service.Route(kConfigPath, slow);
    service.Route("/geoip", HttpReply::Text(200, "{}"));
    const std::string url = Origin(service);
    for (const bool cached : {false, true}) {
        Install install;
        // Only the document is stored, without a fetch time, so the client must try the server
        // before it falls back.
        if (cached) install.storage->SetString(VarrelStorage::kFetchCache, R"({"cached": true})");
        install.Start(url, std::chrono::milliseconds(100));
        Engine::LogCapture log;
        auto fetch = install.varrel->FetchConfig(3600);
        RunUntilSettled(install.loop, [&] { return fetch.IsCompleted(); });
        EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u) << cached;
        if (cached) {
            EXPECT_TRUE(fetch.GetResult().contains("cached"));
            // Recording a time here would make the old document look fresh and hold back the next
            // attempt.
            EXPECT_EQ(install.Stored(VarrelStorage::kFetchTime), "") << "the next start tries again";
        } else {
            EXPECT_THROW(fetch.GetResult(), System::InvalidOperationException);
            // The failed fetch left no document to activate, so this fails as well, without the
            // loop being turned.
            EXPECT_THROW(install.varrel->Activate().GetResult(), System::InvalidOperationException);
        }
    }
}

TEST(VarrelClient, AnOversizedDocumentIsRefusedForTheCache) {
    Engine::Testing::LoopbackHttpServer service;
    // The padding alone is as long as the limit, so with the JSON in front the body exceeds it.
    // Trailing spaces are valid JSON, which leaves size as the only ground for refusal.
    const std::string padding(QuilloSdk::Core::JsonWebRequestWrapper::DefaultMaxResponseBytes, ' ');
    service.Route(kConfigPath, HttpReply::Text(200, R"({"huge": true})" + padding, "application/json"));
    service.Route("/geoip", HttpReply::Text(200, "{}"));
    Install install;
    install.storage->SetString(VarrelStorage::kFetchCache, R"({"cached": true})");
    install.Start(Origin(service));
    Engine::LogCapture log;
    EXPECT_TRUE(AwaitResult(install.loop, install.varrel->FetchConfig(3600)).contains("cached"));
    // The refused document must not replace the stored one.
    EXPECT_EQ(install.Stored(VarrelStorage::kFetchCache), R"({"cached": true})");
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
}

TEST(VarrelClient, UnreadableStoredMapsAreKeptAsideAndReadAsEmpty) {
    Install install;
    Engine::Testing::LoopbackHttpServer service;
    service.Route("/geoip", HttpReply::Text(200, "{}"));
    // Each value breaks differently: an object cut short, an experiment key that is not a number,
    // and a time that is not a number.
    install.storage->SetString(VarrelStorage::kSavedVariants, R"({"1": "two")");
    install.storage->SetString(VarrelStorage::kSkippedExperiments, R"({"x": true})");
    install.storage->SetString(VarrelStorage::kFetchTime, "yesterday");
    Engine::LogCapture log;
    install.Start(Origin(service));
    const auto warnings = log.Messages(Engine::LogType::Warning);
    std::vector<std::string> keptAside;
    for (const std::string& warning : warnings) {
        const auto at = warning.find("kept under ");
        // Warnings about anything other than kept-aside values are passed over.
        if (at == std::string::npos) continue;
        EXPECT_EQ(warning.find("two"), std::string::npos) << "stored values are not logged";
        // The 11 is the length of the searched phrase, so the key starts right after it and ends
        // before the last bracket. With the phrase at 20 and the bracket at 60, the key is the 29
        // characters from 31.
        const std::string key = warning.substr(at + 11, warning.rfind(')') - at - 11);
        keptAside.push_back(install.preferences->GetString(key));
    }
    // Only the two maps are kept aside; the unreadable fetch time is not among them and simply
    // reads as 0 below.
    EXPECT_EQ(keptAside, (std::vector<std::string>{R"({"1": "two")", R"({"x": true})"}));
    // A fresh reader over the same store shows that the bad text no longer gets in the way.
    VarrelStorage storage(install.storage);
    storage.Initialize();
    EXPECT_EQ(storage.GetSavedVariantId(1), 0);
    EXPECT_FALSE(storage.IsExperimentSkipped(1));
    EXPECT_EQ(storage.GetFetchTime(), 0);
}

// The facade at start-up: the client's values where the document has them, the defaults for
// the rest, and ready within the client's time bound when the service does not answer.
TEST(VarrelClient, TheFacadeServesActivatedValuesOverItsDefaultsAndNeverHangsOnTheService) {
    using Services::RemoteConfig::RemoteConfigService;
    auto defaults = std::make_shared<Configs::RemoteConfigDefaults>();
    {
        StandInInstall install;
        // A second draw of 10 lies below 50, outside the second variant's share, so the install
        // gets the control variant.
        install.draws = {{0.5f}, {10.0f}};
        install.Start(install.url);
        auto facade = std::make_shared<RemoteConfigService>(defaults, install.varrel);
        AwaitResult(install.loop, facade->Bootstrap());
        EXPECT_DOUBLE_EQ(facade->GetValue("assistantTextSpeed").DoubleValue(), 0.08);
        EXPECT_EQ(facade->GetValue<int>("targetBubbleTapsCount"), 5) << "the control variant's default";
        EXPECT_EQ(facade->GetValue("TTSVoice").StringValue(), "nova") << "not in the document: the default";
    }
    Engine::Testing::LoopbackHttpServer silent;
    HttpReply never = HttpReply::Text(200, "{}", "application/json");
    // Five seconds is far beyond the 200 ms given to the client, so Bootstrap has to finish
    // without the service.
    never.delay = std::chrono::milliseconds(5'000);
    silent.Route(kConfigPath, never);
    silent.Route("/geoip", HttpReply::Text(200, "{}"));
    Install install;
    install.Start(Origin(silent), std::chrono::milliseconds(200));
    auto facade = std::make_shared<RemoteConfigService>(defaults, install.varrel);
    Engine::LogCapture log;
    AwaitResult(install.loop, facade->Bootstrap());
    EXPECT_TRUE(facade->IsReady());
    // Nothing was fetched or cached, so this value comes from the defaults.
    EXPECT_EQ(facade->GetValue<int>("suggestionsCount"), 3);
    // The failure is logged and not passed on: Bootstrap still completes and the facade is ready.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, VarrelStorage::kEmptyCacheMessage));
}

}  // namespace
