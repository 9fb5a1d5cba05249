// The developer switch: debug builds always have the testers' tools, release builds only after a
// grown-up passed the parents' check on the drawn pad; what it turns on stays on the device.
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "modals_fakes.h"
#include "shell_test_world.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/age_check/age_check_templates.h"
#include "ui/shell/developer_tools/developer_tools_service.h"

namespace ShellTest {
namespace {

using UI::Shell::AgeCheck::AgeCheckAlert;
using Utils::DeveloperTools::BuildKind;
using Utils::DeveloperTools::DeveloperToolsService;

// Runs the developer switch service against the shell's age check alert, with preferences,
// analytics and remote config replaced by in-memory fakes. A test makes a service with Make, asks
// through Request, answers on the alert that Showing finds, then reads the answer slot. The
// services of one test share the same preferences, so a second Make acts like the next start of
// the app.
class DeveloperTools : public ShellWorld {
  protected:
    // The preferences go in first, so whatever Compose builds already finds the in-memory ones.
    DeveloperTools() {
        Engine::Preferences::SetInstance(preferences);
        moreAlerts = {UI::Shell::Templates::AgeCheckAlert()};
        Compose([this](Di::Context& c) {
            c.AddBindings([this](Di::Container& container) {
                container.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
                container.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
            });
            c.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
        });
    }
    // The instance is global state. This body runs before the members are destroyed, so the global
    // pointer is cleared while the preferences still exist.
    ~DeveloperTools() override { Engine::Preferences::SetInstance(nullptr); }

    std::shared_ptr<DeveloperToolsService> Make(BuildKind build) {
        return std::make_shared<DeveloperToolsService>(
            app.Container().Resolve<UI::Shell::AgeCheck::AgeCheckAlertPresenter>(), build);
    }

    // The slot has three states: empty while the check is open, then true or false. The lambda is
    // a coroutine that outlives this statement, so it captures nothing and takes the task and the
    // slot as parameters, which are kept in its frame; captures would die with the temporary
    // lambda.
    std::shared_ptr<std::optional<bool>> Request(DeveloperToolsService& tools) {
        auto answer = std::make_shared<std::optional<bool>>();
        [](Async::Task<bool> task, std::shared_ptr<std::optional<bool>> slot)
            -> Async::Task<> { *slot = co_await task; }(tools.RequestAccess(), answer).Forget();
        loop.RunFor(0.5);
        return answer;
    }

    Engine::Ref<AgeCheckAlert> Showing() const { return alerts->Current().As<AgeCheckAlert>(); }
    // Taps the digits from left to right: 42 taps digits[4], then digits[2]. The number must not
    // be negative, since a minus sign has no button. The alert is looked up again for each digit,
    // so it has to stay up until the last one.
    void Type(int number) {
        for (char digit : std::to_string(number)) ui.Tap(Showing()->GetParts().digits[digit - '0']);
    }

    Engine::LogCapture log;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<ModalsTest::RecordingAnalytics> analytics =
        std::make_shared<ModalsTest::RecordingAnalytics>();
    std::shared_ptr<ModalsTest::ScriptedRemoteConfig> remote =
        std::make_shared<ModalsTest::ScriptedRemoteConfig>();
};

struct AllowedCase {
    const char* name;
    BuildKind build;
    bool switchOn;
    bool allowed;
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const AllowedCase& c, std::ostream* os) { *os << c.name; }
};

class DeveloperToolsAllowed : public DeveloperTools, public ::testing::WithParamInterface<AllowedCase> {};

TEST_P(DeveloperToolsAllowed, FollowTheBuildAndTheSwitch) {
    const AllowedCase c = GetParam();
    // Written before the service is made, so it counts whether the service reads it when built or
    // when asked.
    if (c.switchOn) preferences->SetInt("DEVELOPER_TOOLS/ENABLED", 1);
    EXPECT_EQ(Make(c.build)->IsAllowed(), c.allowed);
}

// The debug row leaves the switch off, so its "allowed" can come from the build kind alone. The
// names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Builds, DeveloperToolsAllowed,
    ::testing::Values(AllowedCase{"DebugBuild", BuildKind::Debug, false, true},
                      AllowedCase{"ReleaseWithoutTheSwitch", BuildKind::Release, false, false},
                      AllowedCase{"ReleaseWithTheSwitch", BuildKind::Release, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeveloperTools, AClosedCheckLeavesAReleaseBuildWithoutTools) {
    auto tools = Make(BuildKind::Release);
    auto answer = Request(*tools);
    ASSERT_TRUE(Showing().IsAlive()) << "the parents' check is asked even with an empty remote list";
    ui.Tap(Showing()->GetParts().closeButton);
    loop.RunFor(1);
    // An empty optional does not equal false, so this also fails if closing the alert left the
    // request waiting.
    EXPECT_EQ(*answer, false);
    EXPECT_FALSE(tools->IsAllowed());
    EXPECT_FALSE(Make(BuildKind::Release)->IsAllowed());
}

TEST_F(DeveloperTools, APassedCheckTurnsTheSwitchOnForThisDeviceAndSaysSo) {
    auto tools = Make(BuildKind::Release);
    std::vector<bool> changes;
    tools->OnAllowedChange().AddListener([&changes](bool allowed) { changes.push_back(allowed); });
    auto answer = Request(*tools);
    Type(Showing()->Challenge().Answer());
    loop.RunFor(1);
    EXPECT_EQ(*answer, true);
    EXPECT_TRUE(tools->IsAllowed());
    EXPECT_TRUE(Make(BuildKind::Release)->IsAllowed()) << "kept for the next start";
    tools->TurnOff();
    EXPECT_FALSE(tools->IsAllowed());
    // The whole list is compared, so a repeated or missing notification fails too: one true from
    // the check, one false from TurnOff.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ShellTest
