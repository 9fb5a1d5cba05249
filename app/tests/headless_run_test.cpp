// A headless run whose start-up fails: the cause is logged, the failure alert shows, and a run with
// --exit-after-start ends at once with exit code 1, while one without it runs on with the alert up.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/headless_runner.h"
#include "app_test_world.h"
#include "engine/storage/storage_exception.h"
#include "foundation/services/app_state/app_session_service.h"
#include "ui/modals/start_up_failed_alert.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace AppTest {
namespace {

using ::testing::HasSubstr;

// The device's preferences as an unreadable preferences.db leaves them: the session counter, the
// first thing the start-up reads, fails.
class UnreadableSessionCounter final : public Engine::IPreferences {
  public:
    // Shares ownership of the real preferences, to which everything except the one failing read is
    // passed on.
    explicit UnreadableSessionCounter(std::shared_ptr<Engine::IPreferences> inner)
        : _inner(std::move(inner)) {}

    // Throws for the session counter's key alone. Other integers are read from the inner
    // preferences, so the start-up fails at this one read and not at some unrelated setting.
    int GetInt(std::string_view key, int defaultValue) const override {
        if (key == Services::AppState::AppSessionService::kSessionNumberKey)
            throw Engine::StorageException("preferences.db: disk I/O error");
        return _inner->GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _inner->GetString(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _inner->GetFloat(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { _inner->SetString(key, value); }
    void SetInt(std::string_view key, int value) override { _inner->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { _inner->SetFloat(key, value); }
    bool HasKey(std::string_view key) const override { return _inner->HasKey(key); }
    void DeleteKey(std::string_view key) override { _inner->DeleteKey(key); }
    void DeleteAll() override { _inner->DeleteAll(); }
    void Save() override { _inner->Save(); }

  private:
    std::shared_ptr<Engine::IPreferences> _inner;
};

// The parameter says whether the run is started with --exit-after-start.
class HeadlessRun : public AppWorld, public ::testing::WithParamInterface<bool> {
  protected:
    HeadlessRun() {
        auto platform = Platform();
        // The preferences have to be replaced before Start, which takes the platform over and
        // begins the start-up that reads them. The wrapper goes around the world's own preferences
        // object.
        platform.preferences = std::make_shared<UnreadableSessionCounter>(preferences);
        Start(std::move(platform));
    }
    // Looks the navigator up in the app's container on each call and casts its current alert. No
    // current alert gives a null pointer and so false.
    bool FailureAlertShown() {
        auto alerts = app->Container().ResolveId<Zorbin::Navigation::QueueNavigator>(
            UI::NavigatorsIds::AlertsNavigator);
        auto current = alerts->Current().Lock();
        return dynamic_cast<UI::Root::AlertsNavigator::StartUpFailedAlert*>(current.get()) != nullptr;
    }
};

TEST_P(HeadlessRun, AFailedStartUpIsShownLoggedAndEndsARunThatWaitsForTheStart) {
    const bool exitAfterStart = GetParam();
    App::HeadlessRunWatch watch(*app, exitAfterStart);
    const auto failed = [&] { return watch.StartUpFailed(); };
    // Stops at whichever comes first, the watch ending the run or the failure being reported, with
    // 600 as the limit. A loop that runs into the limit is caught by the assertion below, which
    // also guards the reads of the cause.
    loop.RunUntil([&] { return !watch.KeepRunning() || failed(); }, 600);
    ASSERT_TRUE(watch.StartUpFailed());
    EXPECT_TRUE(FailureAlertShown());
    // The cause is made up of the progress reached, the exception's type and its message: 0.30,
    // Engine::StorageException and the text thrown by UnreadableSessionCounter.
    EXPECT_THAT(*app->StartUpFailureCause(),
                HasSubstr("The app start-up failed at progress 0.30: Engine::StorageException: "
                          "preferences.db: disk I/O error"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, *app->StartUpFailureCause()));

    if (exitAfterStart) {
        // No further frame is run before this check, so the watch has to give up the run as soon
        // as the failure is known.
        EXPECT_FALSE(watch.KeepRunning()) << "ends at once";
        EXPECT_EQ(watch.ExitCode(), 1);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[App] Leaving, the start-up failed: "));
    } else {
        // Without the flag the failure must not end the run even later on, so the loop goes on for
        // 30 more before the watch and the alert are looked at again. The exit code stays 0, as
        // the run was not ended by the failure.
        loop.RunFor(30);
        EXPECT_TRUE(watch.KeepRunning()) << "runs on, as the app on a phone would";
        EXPECT_TRUE(FailureAlertShown());
        EXPECT_EQ(watch.ExitCode(), 0);
    }
}

// Bool() yields false and true, and the generator turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Runs, HeadlessRun, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ExitAfterStart" : "UntilInterrupted");
});

}  // namespace
}  // namespace AppTest
