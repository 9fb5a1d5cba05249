// The testers' debug panel: who gets it (the remote flag only narrows what the developer switch
// allows) and what its campaign page changes (the debugger's own entry, after a confirmation).
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"
#include "foundation/services/debug/game_debugger.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/recording_preferences.h"
#include "foundation/testing/scripted_remote_config.h"

namespace {

using Services::Debug::GameDebugger;
using Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignData;
using Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignStorage;

// The facade's part the debugger uses: the campaign in the store, as the real facade keeps it.
class StoringAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    // The storage works on the same preferences the fixture records, so a campaign saved through
    // this class shows up in TakeWrites.
    explicit StoringAnalytics(std::shared_ptr<Engine::IPreferences> preferences)
        : _storage(std::move(preferences)) {}
    void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& data) override {
        _storage.SetAppsFlyerCampaignData(data);
    }
    AppsFlyerCampaignData GetCustomAppsFlyerCampaignData() override {
        return _storage.GetAppsFlyerCampaignData();
    }

  private:
    AppsFlyerCampaignStorage _storage;
};

// A developer switch the tests flip by hand. Assigning allowed is silent and sets the state before
// the debugger starts, while Set also fires the change event, as a switch flipped during play
// would.
class SwitchedTools final : public Utils::DeveloperTools::IDeveloperTools {
  public:
    bool allowed = false;
    bool IsAllowed() const override { return allowed; }
    Utils::Events::Event<bool>& OnAllowedChange() override { return changed; }
    Async::Task<bool> RequestAccess() override { return Async::FromResult(allowed); }
    void TurnOff() override { Set(false); }
    void Set(bool on) {
        allowed = on;
        changed.Invoke(on);
    }
    Utils::Events::InvokableEvent<bool> changed;
};

class GameDebuggerTest : public ::testing::Test {
  protected:
    // Seeds two entries that belong to other subsystems, so a test can show they survive.
    // TakeWrites then drops the record of these two writes, which leaves later checks with what
    // the test itself caused.
    GameDebuggerTest() {
        Engine::Preferences::SetInstance(preferences);
        preferences->SetString("SETTINGS/MUSIC", "0.5");
        preferences->SetString("ProfileCache", "{\"child\":1}");
        preferences->TakeWrites();
    }
    // The debugger is null until Start runs, so a test on this fixture has to call Start. It is
    // disposed before the global preferences are taken away.
    ~GameDebuggerTest() override {
        debugger->Dispose();
        Engine::Preferences::SetInstance(nullptr);
    }

    // The flag and the switch are set before the debugger is built, and the listener is added
    // before Initialize so that no early visibility report is missed. The frame gives work begun
    // by Initialize a chance to run before the test looks.
    void Start(bool remoteFlag, bool allowed) {
        remote->values["isDebuggerEnabled"] = Services::RemoteConfig::ParameterVariant(remoteFlag);
        tools->allowed = allowed;
        debugger = std::make_shared<GameDebugger>(remote, analytics, tools, panel);
        debugger->OnDebugConsoleStatusChange().AddListener(
            [this](bool visible) { shown.push_back(visible); });
        debugger->Initialize();
        loop.RunFrame();
    }

    Engine::Testing::VirtualLoop loop;
    Engine::LogCapture log;
    std::shared_ptr<FoundationTesting::RecordingPreferences> preferences =
        std::make_shared<FoundationTesting::RecordingPreferences>();
    std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    // Its initializer uses preferences, so that member has to stay declared above this one.
    std::shared_ptr<StoringAnalytics> analytics = std::make_shared<StoringAnalytics>(preferences);
    std::shared_ptr<SwitchedTools> tools = std::make_shared<SwitchedTools>();
    std::shared_ptr<DebugGui::OptionsPanel> panel = std::make_shared<DebugGui::OptionsPanel>();
    std::shared_ptr<GameDebugger> debugger;
    std::vector<bool> shown;
};

// The first two fields are the inputs, and panel says whether the panel is expected to have
// started.
struct Gate {
    bool remoteFlag;
    bool developerToolsAllowed;
    bool panel;
};

class GameDebuggerGate : public GameDebuggerTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(GameDebuggerGate, ThePanelStartsOnlyWhereBothTheSwitchAndTheFlagAllowIt) {
    const Gate gate = GetParam();
    Start(gate.remoteFlag, gate.developerToolsAllowed);
    EXPECT_EQ(panel->IsStarted(), gate.panel);
    // The log has to show the remote flag as it was received, even where the developer switch
    // keeps the panel shut: Gate{true, false, false} expects "True" and no panel.
    EXPECT_THAT(log.Messages(Engine::LogType::Log),
                ::testing::Contains(std::string("GameDebugger isDebuggerEnabled : ") +
                                    (gate.remoteFlag ? "True" : "False")));
    panel->SetVisible(true);
    EXPECT_EQ(shown.empty(), !gate.panel) << "visibility is reported only for a started panel";
}

// The rows are the full truth table of the two inputs, and one of them gives a panel.
INSTANTIATE_TEST_SUITE_P(RemoteFlagAndDeveloperSwitch, GameDebuggerGate,
                         ::testing::Values(Gate{false, false, false}, Gate{false, true, false},
                                           // The remote flag alone never opens it on a child's device.
                                           Gate{true, false, false}, Gate{true, true, true}));

TEST_F(GameDebuggerTest, ASwitchTurnedOnLaterStartsThePanelAndTurnedOffStopsIt) {
    Start(true, false);
    EXPECT_FALSE(panel->IsStarted());
    // The change comes after Initialize, so the debugger has to follow the switch's event and not
    // just its value at start. The remote flag stays true throughout.
    tools->Set(true);
    EXPECT_TRUE(panel->IsStarted());
    tools->Set(false);
    EXPECT_FALSE(panel->IsStarted());
}

TEST_F(GameDebuggerTest, OpeningThePanelRefillsTheCampaignFromTheStoreAndReportsIt) {
    AppsFlyerCampaignData stored;
    stored.UseCustom = true;
    stored.Campaign = "spring";
    analytics->SetCustomAppsFlyerCampaign(stored);
    Start(true, true);
    // Made before the panel opens, so the refill has to overwrite it with "spring" from the store.
    debugger->Options().SetCampaign("unsaved edit");
    panel->SetVisible(true);
    EXPECT_EQ(debugger->Options().Campaign(), "spring");
    EXPECT_TRUE(debugger->Options().UseCustomAFCompany());
    panel->SetVisible(false);
    // One report for opening and one for closing; starting the panel adds none of its own.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

struct CampaignAction {
    const char* action;
    // The campaign stored once it is confirmed.
    const char* campaign;
    bool useCustom;
};

class GameDebuggerCampaignAction : public GameDebuggerTest,
                                   public ::testing::WithParamInterface<CampaignAction> {};

TEST_P(GameDebuggerCampaignAction, ChangesOnlyTheDebuggersCampaignAndOnlyOnceConfirmed) {
    const CampaignAction action = GetParam();
    Start(true, true);
    panel->SetVisible(true);
    debugger->Options().SetCampaign("autumn");
    debugger->Options().SetUseCustomAFCompany(true);
    // Drops whatever was written while the panel started and opened, so the writes counted below
    // come from the action.
    preferences->TakeWrites();

    panel->Activate(action.action);
    // An assertion and not an expectation, because the answers below make sense only with a
    // question pending.
    ASSERT_TRUE(panel->PendingConfirmation().has_value());
    EXPECT_THAT(preferences->TakeWrites(), ::testing::IsEmpty()) << "nothing before the confirmation";
    panel->Answer(false);
    EXPECT_THAT(preferences->TakeWrites(), ::testing::IsEmpty()) << "a refusal changes nothing";
    // Nothing was stored earlier in this test, so the campaign is still the empty default and not
    // the edited "autumn".
    EXPECT_EQ(analytics->GetCustomAppsFlyerCampaignData().Campaign, "");

    // The refusal used up the first question, so the action is activated again before it is
    // accepted.
    panel->Activate(action.action);
    panel->Answer(true);
    const auto writes = preferences->TakeWrites();
    // Guards writes[0], and also shows that the action touches a single entry. Clearing goes
    // through SetString too: it stores an emptied campaign under the same key and does not delete
    // the entry.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_THAT(writes[0],
                ::testing::StartsWith(
                    std::string("SetString ") +
                    std::string(AppsFlyerCampaignStorage::CustomAppsFlyerCampaignStorageKey) + "="));
    EXPECT_EQ(analytics->GetCustomAppsFlyerCampaignData().Campaign, action.campaign);
    EXPECT_EQ(analytics->GetCustomAppsFlyerCampaignData().UseCustom, action.useCustom);
    // The other subsystems' entries stay.
    EXPECT_EQ(preferences->GetString("SETTINGS/MUSIC"), "0.5");
    EXPECT_EQ(preferences->GetString("ProfileCache"), "{\"child\":1}");
}

// Both rows start from the same edits, "autumn" with the custom flag on. Applying stores them,
// while clearing ignores them and stores an empty campaign with the flag off.
INSTANTIATE_TEST_SUITE_P(ApplyAndClear, GameDebuggerCampaignAction,
                         ::testing::Values(CampaignAction{"ApplyAppsflyerCompany", "autumn", true},
                                           CampaignAction{"ClearAppsflyerCompany", "", false}));

TEST_F(GameDebuggerTest, ChangingAnOptionStoresNothingUntilApplied) {
    Start(true, true);
    preferences->TakeWrites();
    debugger->Options().SetCampaign("winter");
    debugger->Options().SetUseCustomAFCompany(true);
    // Edits stay in the options object until the apply action is confirmed, so setting either one
    // writes nothing.
    EXPECT_THAT(preferences->TakeWrites(), ::testing::IsEmpty());
}

}  // namespace
