/*
 * Drives the remote-config service with a fake client, or with none, on a loop whose frames the
 * tests advance by hand. Bootstrap has to run before values are read: it initializes the client,
 * fetches and activates its values, and leaves the service ready even if fetching or activating
 * fails. A read then takes the client's value if there is one and the built-in default otherwise,
 * either as a loose ParameterVariant or converted to a requested type. The last test builds the
 * service through the container from the deployed configuration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_settings.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/configs/configs_installer.h"
#include "foundation/configs/remote_config_defaults.h"
#include "foundation/services/remote_config/remote_config_service.h"
#include "foundation/services/remote_config/remote_config_service_installer.h"
#include "json/exceptions.h"
#include "remote_config_test_support.h"

namespace {

using Services::RemoteConfig::IRemoteConfigService;
using Services::RemoteConfig::ParameterVariant;
using Services::RemoteConfig::RemoteConfigService;
using Services::RemoteConfig::Testing::FakeVarrelClient;

class RemoteConfigServiceTest : public ::testing::Test {
  protected:
    // A null client is a supported setup in which the built-in defaults are served.
    std::shared_ptr<RemoteConfigService> MakeService(std::shared_ptr<FakeVarrelClient> client = nullptr) {
        return std::make_shared<RemoteConfigService>(std::make_shared<Configs::RemoteConfigDefaults>(),
                                                     client);
    }
    std::shared_ptr<RemoteConfigService> Bootstrapped(std::shared_ptr<FakeVarrelClient> client = nullptr) {
        auto service = MakeService(client);
        auto bootstrap = service->Bootstrap();
        // The loop is advanced until the task completes and its result is taken only then, so
        // callers get a service whose values can be read.
        loop.RunUntil([&] { return bootstrap.IsCompleted(); });
        bootstrap.GetResult();
        return service;
    }

    // The fixture builds the loop before a test body and destroys it afterwards, so it outlives
    // the local services created there.
    Engine::Testing::VirtualLoop loop;
};

TEST_F(RemoteConfigServiceTest, ReadingBeforeBootstrapThrowsTheMessage) {
    auto service = MakeService();
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type.
    for (auto read : {+[](IRemoteConfigService& s) { s.GetValue("suggestionsCount"); },
                      +[](IRemoteConfigService& s) { s.GetValue<int>("suggestionsCount"); }}) {
        try {
            read(*service);
            ADD_FAILURE() << "read before bootstrap";
        } catch (const System::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "You have to bootstrap RemoteConfig first");
        }
    }
    // Unlike the reads, this query does not throw before Bootstrap; it answers false.
    EXPECT_FALSE(service->HasValue("suggestionsCount"));
}

TEST_F(RemoteConfigServiceTest, InitializationAwaiterCompletesAtTheFirstFrameUpdateAfterBootstrap) {
    auto service = MakeService();
    auto early = service->InitializationAwaiter();
    loop.RunFrames(3);
    EXPECT_FALSE(early.IsCompleted());

    auto bootstrap = service->Bootstrap();  // no client: ready at once
    EXPECT_TRUE(bootstrap.IsCompleted());
    EXPECT_TRUE(service->IsReady());
    // Being ready is not enough to complete an awaiter: this one starts after Bootstrap and still
    // waits for the next frame, in which both complete together.
    auto late = service->InitializationAwaiter();
    EXPECT_FALSE(late.IsCompleted()) << "it tests once per frame, never in the calling frame";
    EXPECT_FALSE(early.IsCompleted());

    loop.RunFrame();
    EXPECT_TRUE(early.IsCompleted());
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_EQ(early.Status(), Async::TaskStatus::Succeeded);
}

TEST_F(RemoteConfigServiceTest, WithoutAClientEveryKeyReadsItsDefaultText) {
    auto service = Bootstrapped();
    struct Case {
        const char* key;
        bool hasValue;
        std::string text;
        bool boolean;
        std::int64_t integer;
        double number;
    };
    // Defaults are read through their text, which changes some views. The boolean true becomes
    // "True" and has the integer 0, where a JSON true would give 1; 5 becomes "5", which is not
    // true; and 2.0 becomes "2".
    const std::vector<Case> cases = {
        {"showLoginButton", true, "True", true, 0, 0},
        {"skipTutorial", true, "False", false, 0, 0},
        {"tutorialResponses", true, "5", false, 5, 5},
        {"assistantSpeed", true, "2", false, 2, 2},
        {"TTSSpeed", true, "0.95", false, 0, 0.95},
        {"defaultTutorialEyeline", true, "eyeline 1", false, 0, 0},
        {"interTimeoutInSecondsForInterCount", true, "[12,24,36]", false, 0, 0},
        {"toolsSetup", true, "", false, 0, 0},
        // No built-in value, no key, and a key that differs only in letter case: no value.
        {"tutorialRewardItemId", false, "", false, 0, 0},
        {"rateUsPlacement", false, "", false, 0, 0},
        {"NetworkStatusByRequest", false, "", false, 0, 0},
        {"SkipTutorial", false, "", false, 0, 0},
        {"ttsvoice", false, "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ParameterVariant value = service->GetValue(c.key);
        EXPECT_EQ(value.HasValue(), c.hasValue);
        EXPECT_EQ(value.StringValue(), c.text);
        EXPECT_EQ(value.BoolValue(), c.boolean);
        EXPECT_EQ(value.LongValue(), c.integer);
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.number);
        // The service's HasValue reports only what the client delivered, so it is false even for
        // keys whose default was just read, unlike HasValue on the returned value.
        EXPECT_FALSE(service->HasValue(c.key));
    }
}

TEST_F(RemoteConfigServiceTest, TypedReadsParseListsAndRecordsAsPlainJson) {
    auto service = Bootstrapped();
    EXPECT_EQ(service->GetValue<int>("tutorialResponses"), 5);
    EXPECT_EQ(service->GetValue<std::vector<int>>("interTimeoutInSecondsForInterCount"),
              (std::vector<int>{12, 24, 36}));
    EXPECT_EQ(service->GetValue<std::vector<std::string>>("assistantAgents"),
              (std::vector<std::string>{"completion", "suggestions", "TTS"}));
    auto greetings = service->GetValue<std::vector<Configs::LanguageString>>("preFlyRequest");
    ASSERT_EQ(greetings.size(), 2u);
    EXPECT_EQ(greetings[1].Language, "ru");
    EXPECT_TRUE(
        service->GetValue<std::vector<Configs::GreetOnBoardingTextStep>>("greetOnBoardingText").empty());
    auto capping = service->GetValue<Configs::AdsSessionCappingOverride>("adsSessionCappingOverride");
    EXPECT_EQ(capping.sessionLengthInHours, 4);
    EXPECT_FALSE(capping.interTimeoutOverride.has_value());
    // A key without a value gives no object.
    EXPECT_FALSE(service->GetValue<std::optional<Configs::RateUsPlacement>>("rateUsPlacement").has_value());
    EXPECT_TRUE(service->GetValue<std::vector<std::string>>("defaultItemsSet").empty());

    // A key without a value gives an empty optional or list above, but a plain int cannot express
    // absence, so this read throws.
    EXPECT_THROW(service->GetValue<int>("tutorialRewardItemId"), Json::ParseException)
        << "empty text for a number";
    EXPECT_THROW(service->GetValue<std::vector<int>>("defaultTutorialEyeline"), Json::ParseException);
    // The agents list is valid JSON with the wrong element type, so it fails as a type mismatch
    // that names the key; "eyeline 1" above is no JSON at all and fails in parsing.
    try {
        service->GetValue<std::vector<int>>("assistantAgents");
        ADD_FAILURE() << "texts read as integers";
    } catch (const Json::TypeMismatchException& error) {
        EXPECT_NE(std::string(error.what()).find("\"assistantAgents\""), std::string::npos) << error.what();
    }
}

TEST_F(RemoteConfigServiceTest, TheServicesValuesOverrideTheDefaults) {
    auto client = std::make_shared<FakeVarrelClient>();
    client->config->values["suggestionsCount"] = ParameterVariant(Json::Value("lots"));
    client->config->values["interTimeoutInSecondsForInterCount"] = ParameterVariant(Json::Parse("[1,2]"));
    client->config->values["NetworkStatusByRequest"] = ParameterVariant(Json::Value(true));
    auto service = Bootstrapped(client);

    // The comparison is exact, so each step runs once and in this order.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"Initialize", "FetchConfig(3600)", "Activate"}));
    // A value from the client replaces the default even if it does not convert: the integer is 0,
    // not the built-in 3.
    EXPECT_EQ(service->GetValue("suggestionsCount").LongValue(), 0) << "a text that does not convert";
    EXPECT_EQ(service->GetValue("suggestionsCount").StringValue(), "lots");
    EXPECT_EQ(service->GetValue<std::vector<int>>("interTimeoutInSecondsForInterCount"),
              (std::vector<int>{1, 2}));
    EXPECT_TRUE(service->GetValue("NetworkStatusByRequest").BoolValue());
    // A number an integer cannot hold is refused, not converted.
    client->config->values["ageCheckPlacements"] = ParameterVariant(Json::Parse("[1,1e300]"));
    EXPECT_THROW(service->GetValue<std::vector<int>>("ageCheckPlacements"), Json::TypeMismatchException);
    // 2147483648 is 2^31, one more than a 32-bit int can hold.
    client->config->values["rateusReward"] = ParameterVariant(Json::Parse("2147483648"));
    EXPECT_THROW(service->GetValue<int>("rateusReward"), Json::TypeMismatchException);
    EXPECT_EQ(service->GetValue("tutorialResponses").LongValue(), 5) << "not sent: the default";
    EXPECT_TRUE(service->HasValue("NetworkStatusByRequest"));
    EXPECT_FALSE(service->HasValue("tutorialResponses"));
}

// Booleans read as text are "True" and "False" (the defaults' and the views' text form), which
// is no JSON.
TEST_F(RemoteConfigServiceTest, TypedReadsOfBooleansTakeTheirTextForms) {
    auto client = std::make_shared<FakeVarrelClient>();
    // Blanks around the word and its letter case do not matter, while "yes" is refused: the typed
    // read throws where the BoolValue view gives false for text it cannot convert.
    client->config->values["isDebuggerEnabled"] = ParameterVariant(Json::Value(" FALSE "));
    client->config->values["useLocalTime"] = ParameterVariant(Json::Value(true));
    client->config->values["miniShopEnabled"] = ParameterVariant(Json::Value("yes"));
    auto service = Bootstrapped(client);
    EXPECT_TRUE(service->GetValue<bool>("showLoginButton")) << "the default's text \"True\"";
    EXPECT_FALSE(service->GetValue<bool>("skipTutorial")) << "the default's text \"False\"";
    EXPECT_EQ(service->GetValue<std::optional<bool>>("showLoginButton"), std::optional<bool>(true));
    EXPECT_FALSE(service->GetValue<bool>("isDebuggerEnabled"));
    EXPECT_TRUE(service->GetValue<bool>("useLocalTime"));
    EXPECT_THROW(service->GetValue<bool>("miniShopEnabled"), Json::ParseException);
}

TEST_F(RemoteConfigServiceTest, AFailedFetchOrActivationIsLoggedAndLeavesTheDefaults) {
    for (bool failFetch : {true, false}) {
        SCOPED_TRACE(failFetch ? "fetch fails" : "activation fails");
        // The capture is created before Bootstrap so that it sees the error logged there.
        Engine::LogCapture log;
        auto client = std::make_shared<FakeVarrelClient>();
        client->failFetch = failFetch;
        client->failActivate = !failFetch;
        // The fake holds a 9 that must not be served: when either step fails, reads give the
        // built-in 5.
        client->config->values["tutorialResponses"] = ParameterVariant(Json::Value(9));
        auto service = Bootstrapped(client);
        EXPECT_TRUE(service->IsReady());
        EXPECT_EQ(service->GetValue("tutorialResponses").LongValue(), 5);
        EXPECT_FALSE(service->HasValue("tutorialResponses"));
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Error, failFetch ? "Config cache is empty" : "share the key"));
    }
}

TEST_F(RemoteConfigServiceTest, BootstrapRunsOnce) {
    auto client = std::make_shared<FakeVarrelClient>();
    auto service = Bootstrapped(client);
    auto again = service->Bootstrap();
    EXPECT_TRUE(again.IsCompleted());
    // These are the three calls of the first run; repeating them would make six.
    EXPECT_EQ(client->calls.size(), 3u);
}

TEST(RemoteConfigServiceInstaller, ServesTheDeployedDefaultsDocumentOverTheBuiltInOnes) {
    Engine::Testing::VirtualLoop loop;
    const char* source = std::getenv("MOOBLE_SOURCE_DIR");
    // getenv gives null for an unset variable, and a path cannot be built from null, so the test
    // stops here.
    ASSERT_NE(source, nullptr);
    auto settings = std::make_shared<Engine::AppSettings>();
    // This setting has to win over the built-in apiServerUrl, which is checked below.
    settings->Set(Engine::SettingKeys::RelayUrl, "https://relay.example/");

    auto container = Di::Container::Create();
    container->BindInstance(settings);
    container->Install<Configs::ConfigsInstaller>(std::filesystem::path(source) / "assets" / "configs");
    container->Install<Services::RemoteConfig::RemoteConfigServiceInstaller>();
    container->Initialize();

    auto service = container->Resolve<IRemoteConfigService>();
    // Interface and class must resolve to one object; with two, bootstrapping one would leave the
    // other unready.
    EXPECT_EQ(service.get(), container->Resolve<RemoteConfigService>().get());
    // No frame is run here, so Bootstrap has to complete within the call.
    service->Bootstrap().GetResult();
    // The built-in value is 0, so 24 shows that the deployed document was applied.
    EXPECT_EQ(service->GetValue("dailyTasksResetHours").LongValue(), 24);
    EXPECT_EQ(service->GetValue("apiServerUrl").StringValue(), "https://relay.example/");
    EXPECT_EQ(service->GetValue("backendUrl").StringValue(),
              settings->GetString(Engine::SettingKeys::BackendUrl));
    EXPECT_EQ(service->GetValue<Configs::RateUsPlacement>("rateUsPlacement").PlacementType,
              Configs::RateUsPlacementType::AssistantResponse);
    // The container is disposed while the loop, declared first, still exists.
    container->Dispose();
}

}  // namespace
