/*
 * Loads configuration documents into typed objects and checks both the values that come out and
 * the errors that spoilt input raises. The early tests call LoadConfig on the shipped folder or on
 * a scratch folder holding one bad document, while the lookup tests build their configs in memory.
 * The last two go through a container: ConfigsInstaller gets a folder, the settings are bound,
 * Initialize runs, and the resolved configs carry deployment keys laid over the document's values.
 * The shipped folder is found through an environment variable, and tests that use it throw when it
 * is unset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs_test_support.h"
#include "di/container.h"
#include "engine/storage/app_settings.h"
#include "foundation/configs/ads_config.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/configs/audio_config.h"
#include "foundation/configs/config_document.h"
#include "foundation/configs/configs_installer.h"
#include "foundation/configs/game_tasks_presentation_configs.h"
#include "foundation/configs/remote_config_defaults.h"

namespace {

using namespace Configs;
using Configs::Testing::ScratchFolder;
using Configs::Testing::ShippedConfigsFolder;

// The sprites config takes the tier and sprite types as template parameters, so the test supplies
// its own enum and uses std::string for the sprite. The explicit numbers are what a failure
// message prints after the cast to int.
enum class Tier { Common = 0, Uncommon = 1, Rare = 2, Legendary = 3, Tutorial = 4 };
using TierSpritesConfig = GameTasksTierSpritesConfig<Tier, std::string>;

TEST(ConfigDocuments, ShippedDocumentsLoadIntoTheirClasses) {
    auto folder = ShippedConfigsFolder();
    auto ads = LoadConfig<AdsConfig>(folder / ConfigsInstaller::kAdsConfigFile);
    EXPECT_FALSE(ads.AndroidUnitsIds.interstitialId.empty());
    EXPECT_FALSE(ads.AndroidUnitsIds.rewardedId.empty());

    auto analytics = LoadConfig<AnalyticsConfig>(folder / ConfigsInstaller::kAnalyticsConfigFile);
    EXPECT_TRUE(analytics.AndroidAnalyticsKeys.quilloApiKey.empty()) << "keys come from the deployment";

    auto audio = LoadConfig<AudioConfig>(folder / ConfigsInstaller::kAudioConfigFile);
    EXPECT_TRUE(audio.NoDuplicates());
    EXPECT_FALSE(audio.MasterMixer.empty());

    auto defaults = LoadConfig<RemoteConfigDefaults>(folder / ConfigsInstaller::kRemoteConfigDefaultsFile);
    EXPECT_GT(defaults.dailyTasksResetHours, 0);
    EXPECT_GT(defaults.premiumTasksResetHours, 0);
    // Three is the built-in value, so this holds as long as the shipped document has no
    // suggestionsCount entry with another number.
    EXPECT_EQ(defaults.suggestionsCount, 3) << "keys the document leaves out keep their built-in default";

    auto tiers = LoadConfig<TierSpritesConfig>(folder / "game_tasks_tier_sprites.json");
    // A tier without a sprite comes back as an empty optional, and the number streamed after the
    // check tells which tier it was.
    for (Tier tier : {Tier::Common, Tier::Uncommon, Tier::Rare, Tier::Legendary, Tier::Tutorial})
        EXPECT_TRUE(tiers.GetTierSprite(tier).has_value()) << static_cast<int>(tier);
}

TEST(ConfigDocuments, ABrokenDocumentIsAnErrorNamingTheFileAndTheFault) {
    // The content is optional so that a missing file and an empty one stay apart: nullopt writes
    // nothing, while "" creates a file of zero bytes.
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: the file is missing
        const char* fragment;
    };
    // In the "not JSON" case the stray bracket comes after the \n, so the fault is on the second
    // line. The misspelt case keeps both required members and adds a third, which makes the
    // unknown name the fault and not an absent member.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "is missing"},
        {"empty", "", "is not valid JSON"},
        {"not JSON", "{\"MasterMixer\": \"a\",\n \"AudioSources\": [}", "line 2"},
        {"member missing", R"({"MasterMixer": "Audio/MasterMixer"})", "AudioSources"},
        {"member misspelt", R"({"MasterMixer": "m", "AudioSources": [], "Sources": []})",
         "no member \"Sources\""},
        {"wrong kind", R"({"MasterMixer": 5, "AudioSources": []})", "string"},
        {"repeated source id",
         R"({"MasterMixer": "m", "AudioSources": [{"sourceId": "Music", "audioSource": "a"},
            {"sourceId": "Music", "audioSource": "b"}]})",
         "share the sourceId \"Music\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's document from being found by the next, so
        // the "missing" case does not depend on its place in the table.
        ScratchFolder folder;
        auto file = folder.Path() / "audio_config.json";
        if (c.content) folder.Write("audio_config.json", *c.content);
        // The text of the message matters as well as the type, so the exception is caught by hand.
        // Reaching ADD_FAILURE means the document was accepted, and the loop still goes on to the
        // next case.
        try {
            LoadConfig<AudioConfig>(file);
            ADD_FAILURE() << "accepted";
        } catch (const ConfigDocumentException& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

TEST(ConfigDocuments, AudioSourcesWithARepeatedIdAreInvalid) {
    AudioConfig config{"m", {{"Music", "a"}, {"Sfx", "b"}}};
    EXPECT_TRUE(config.NoDuplicates());
    // The third entry repeats the id but has a different source, so the id alone decides that it
    // is a duplicate.
    config.AudioSources.push_back({"Music", "c"});
    EXPECT_FALSE(config.NoDuplicates());
}

TEST(ConfigDocuments, TierSpriteLookupTakesTheFirstEntryOfATier) {
    // Rare appears twice with Common in between. The expected "first" shows that a later entry
    // does not replace an earlier one, and a tier that is not listed gives nullopt instead of an
    // exception.
    TierSpritesConfig config{{{Tier::Rare, "first"}, {Tier::Common, "common"}, {Tier::Rare, "second"}}};
    EXPECT_EQ(config.GetTierSprite(Tier::Rare), "first");
    EXPECT_EQ(config.GetTierSprite(Tier::Common), "common");
    EXPECT_EQ(config.GetTierSprite(Tier::Legendary), std::nullopt);
}

TEST(ConfigDocuments, RewardPreviewLookupTakesTheFirstMatchingTemplate) {
    struct Preview {
        int kind;
        std::string name;
        bool IsMatching(int rewardKind) const { return rewardKind == kind; }
    };
    GameTasksRewardsPreviewSet<Preview> set{{std::make_shared<Preview>(Preview{1, "item"}),
                                             std::make_shared<Preview>(Preview{2, "palette"}),
                                             std::make_shared<Preview>(Preview{1, "second item"})}};
    std::shared_ptr<Preview> preview;
    ASSERT_TRUE(set.TryGetTaskRewardPreviewTemplate(1, preview));
    EXPECT_EQ(preview->name, "item");
    // At this point preview still holds "item" from the lookup above. A failed lookup has to reset
    // it to null, or a caller could go on with the earlier template.
    EXPECT_FALSE(set.TryGetTaskRewardPreviewTemplate(3, preview));
    EXPECT_EQ(preview, nullptr);
}

TEST(ConfigsInstaller, BindsTheDocumentsWithTheDeploymentsKeysOverThem) {
    // AppsFlyer's app id is left out of these settings on purpose of the check further down: a key
    // that is set wins over the document, and one that is not set leaves the document's value.
    auto settings = std::make_shared<Engine::AppSettings>();
    settings->Set(DeploymentKeys::MAXSdkKey, "max-key");
    settings->Set(DeploymentKeys::QuilloApiKey, "quillo-token");
    settings->Set(Engine::SettingKeys::BackendUrl, "https://backend.example/api/v1/Users");

    auto container = Di::Container::Create();
    container->Install<ConfigsInstaller>(ShippedConfigsFolder());
    container->BindInstance(settings);  // read at first use, so it may come after the installer
    container->Initialize();

    EXPECT_EQ(container->Resolve<AdsConfig>()->MAXSdkKey, "max-key");
    auto analytics = container->Resolve<AnalyticsConfig>();
    EXPECT_EQ(analytics->AndroidAnalyticsKeys.quilloApiKey, "quillo-token");
    EXPECT_EQ(analytics->AndroidAnalyticsKeys.appsFlyerAppId, "com.mooble.app")
        << "not in the settings: the document's";
    EXPECT_EQ(container->Resolve<RemoteConfigDefaults>()->backendUrl, "https://backend.example/api/v1/Users");
    // Equal addresses from two Resolve calls show that callers share one instance.
    EXPECT_EQ(container->Resolve<AdsConfig>().get(), container->Resolve<AdsConfig>().get());
    EXPECT_TRUE(container->Resolve<AudioConfig>()->NoDuplicates());
    container->Dispose();
}

TEST(ConfigsInstaller, ABrokenDocumentStopsTheComposition) {
    ScratchFolder folder;
    folder.CopyShippedConfigs();
    // The write replaces the copied document, since an ofstream opened without append truncates
    // the file. The number is given as a string, so the JSON parses and the fault lies in the kind
    // of the member.
    folder.Write(std::string(ConfigsInstaller::kRemoteConfigDefaultsFile),
                 R"({"suggestionsCount": "three"})");
    auto container = Di::Container::Create();
    try {
        // The exception is expected from Install itself, before Initialize or a Resolve, so a bad
        // document shows up at composition and not at first use.
        container->Install<ConfigsInstaller>(folder.Path());
        ADD_FAILURE() << "installed";
    } catch (const ConfigDocumentException& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("remote_config_defaults.json"), std::string::npos) << message;
        EXPECT_NE(message.find("\"suggestionsCount\""), std::string::npos) << message;
    }
}

}  // namespace
