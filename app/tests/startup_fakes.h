/*
 * Gives each start-up service a fake that shares one journal with the others, so the entries form
 * a single sequence in which a test can check the order across services. Steps that return nothing
 * go through Call, and steps that can be held go through Await, under names such as
 * "Ntp.Bootstrap". A test scripts the journal with Fail or Hold before the start-up reaches the
 * step, then reads the entries or lets a held step go with Release. The remaining methods mostly
 * answer at once with fixed, empty values, so that only scripted steps can stop a start-up.
 */
#pragma once
// Scripted fakes of the services the two start-ups call. Every call is written to a shared journal; a test
// can make a step fail, or hold it until it releases it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads_analytics/ads/i_ads_service.h"
#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "ads_analytics/quillo/i_quillo.h"
#include "assistant/testing/scripted_assistant_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/testing/scripted_on_boarding.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "async/waits.h"
#include "customization/i_customization_service.h"
#include "customization/i_palette_service.h"
#include "foundation/services/analytics/firebase_app.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/network/i_network_service.h"
#include "foundation/services/ntp/i_ntp_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/services/timers/i_timers_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "orders/i_apply_customization_changes_order_service.h"
#include "orders/i_game_tasks_service.h"
#include "orders/i_levels_rewards_service.h"
#include "profile/backend/i_backend_service.h"
#include "profile/saving/i_saving_service.h"
#include "rx/subject.h"
#include "tutorials/i_tutorial_service.h"

namespace StartupTest {

// Steps are matched by their exact name. A misspelt one in Fail or Hold raises no error and simply
// never takes effect.
class Journal {
  public:
    // Entries stand in the order of the calls. The list is open so that a test can read it and a
    // fake can note a call that is not scriptable.
    std::vector<std::string> entries;

    // Lasts for the journal's whole life, and wins over Hold, because Await looks for a failure
    // first.
    void Fail(const std::string& step) { _failing.insert(step); }
    // Has to come before the step is awaited, since an earlier Await has already returned a
    // finished task. Holding the same step twice replaces the source, and a task given out from
    // the first can then no longer be released.
    void Hold(const std::string& step) { _held[step] = std::make_shared<Async::CompletionSource<>>(); }
    // Throws std::out_of_range for a step that was never held. The finished source stays in the
    // map, so later awaits of the step pass at once.
    void Release(const std::string& step) { _held.at(step)->TrySetResult(); }

    // A plain call: throws when scripted to fail.
    void Call(const std::string& step) {
        // Noted before the failure is looked up, so a failed step still appears in the order and
        // in the count. Hold has no effect on a plain call.
        entries.push_back(step);
        if (_failing.count(step)) throw std::runtime_error(step + " failed");
    }
    // An awaited call: a faulted task when scripted to fail, pending while held.
    Async::Task<> Await(const std::string& step) {
        entries.push_back(step);
        // The failure travels inside the task, so the caller meets it where it awaits and not
        // where it makes the call.
        if (_failing.count(step))
            return Async::FromException(std::make_exception_ptr(std::runtime_error(step + " failed")));
        // Everyone awaiting a held step shares one source, so a single Release lets them all go
        // on.
        if (auto held = _held.find(step); held != _held.end()) return held->second->Task();
        return Async::CompletedTask();
    }
    int Count(const std::string& step) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise; a step that was never called gives 0.
        for (const auto& entry : entries) count += entry == step;
        return count;
    }

  private:
    std::set<std::string> _failing;
    std::map<std::string, std::shared_ptr<Async::CompletionSource<>>> _held;
};

using JournalPtr = std::shared_ptr<Journal>;

// The session number counts the successful starts: 0 before Bootstrap, 1 after the first.
class FakeSession final : public Services::AppState::IAppSessionService {
  public:
    explicit FakeSession(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override {
        // A scripted failure throws here, before the increment, so a failed start leaves the
        // number as it was.
        _journal->Call("Session.Bootstrap");
        ++_sessionNumber;
    }
    System::DateTime GetLastSessionQuitTime() override { return System::DateTime::Now(); }
    int GetSessionNumber() override {
        // Written straight to the entries, so this step cannot be made to fail. The entry shows
        // whether the number was read before or after the session started.
        _journal->entries.push_back("Session.GetSessionNumber");
        return _sessionNumber;
    }

  private:
    JournalPtr _journal;
    int _sessionNumber = 0;
};

// Reports focus and a connection whatever happens, so its Bootstrap is the one step here that can
// delay or fail a start-up.
class FakeAppState final : public Services::AppState::IAppStateService {
  public:
    explicit FakeAppState(JournalPtr journal) : _journal(std::move(journal)) {}
    bool HasFocus() const override { return true; }
    bool HasNetworkConnection() const override { return true; }
    Async::Task<> Bootstrap() override { return _journal->Await("AppState.Bootstrap"); }
    Async::Task<bool> TestNetworkConnection(int) override { return Async::FromResult(true); }

  private:
    JournalPtr _journal;
};

class FakeNetwork final : public Services::Network::INetworkService {
  public:
    explicit FakeNetwork(JournalPtr journal) : _journal(std::move(journal)) {}
    bool HasConnection() const override { return connected; }
    void Bootstrap() override { _journal->Call("Network.Bootstrap"); }
    Async::Task<> RetryConnection() override { return Async::CompletedTask(); }

    // Set to false to start offline. Neither Bootstrap nor RetryConnection changes it, so a test
    // that wants the connection back must set it again.
    bool connected = true;

  private:
    JournalPtr _journal;
};

// Holds no parameters, before and after its start: every key is reported missing and reads as a
// default variant.
class FakeRemoteConfig final : public Services::RemoteConfig::IRemoteConfigService {
  public:
    explicit FakeRemoteConfig(JournalPtr journal) : _journal(std::move(journal)) {}
    // Finished from the beginning, even while Bootstrap is held or has failed, so code that waits
    // here is not stopped by the scripted step.
    Async::Task<> InitializationAwaiter() override { return Async::CompletedTask(); }
    Async::Task<> Bootstrap() override { return _journal->Await("RemoteConfig.Bootstrap"); }
    Services::RemoteConfig::ParameterVariant GetValue(const std::string&) override { return {}; }
    bool HasValue(const std::string&) override { return false; }

  private:
    JournalPtr _journal;
};

// Only the start is scripted; everything else is inherited from the null service.
class FakeAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    explicit FakeAnalytics(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("Analytics.Bootstrap"); }

  private:
    JournalPtr _journal;
};

// The setters drop their values, so a status still reads true after being set to false.
class FakeSettings final : public Services::Settings::ISettingsService {
  public:
    explicit FakeSettings(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override { _journal->Call("Settings.Bootstrap"); }
    bool GetVibrationStatus() override { return true; }
    void SetVibrationStatus(bool) override {}
    bool GetMusicStatus() override { return true; }
    void SetMusicStatus(bool) override {}
    bool GetSFXStatus() override { return true; }
    void SetSFXStatus(bool) override {}

  private:
    JournalPtr _journal;
};

// The time comes from the local clock and does not depend on Bootstrap, so it is there even when
// that step is held or fails.
class FakeNtp final : public Services::Ntp::INtpService {
  public:
    explicit FakeNtp(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("Ntp.Bootstrap"); }
    Async::Task<System::DateTime> GetNtpTime() override { return Async::FromResult(System::DateTime::Now()); }

  private:
    JournalPtr _journal;
};

// Acts as a signed-out device with nothing stored remotely: an empty user id, no platform data,
// and a restore that reports false.
class FakeBackend final : public Services::Backend::IBackendService {
  public:
    explicit FakeBackend(JournalPtr journal) : _journal(std::move(journal)) {}
    void Restart() override {}
    bool IsAuthenticated() override { return false; }
    Async::Task<std::string> GetUserId() override { return Async::FromResult(std::string()); }
    Async::Task<> Bootstrap() override { return _journal->Await("Backend.Bootstrap"); }
    // Reports the local profile whatever the two flags say, and leaves no entry in the journal.
    Async::Task<Services::Backend::SavedProfileType> CheckAndApplyRemoteData(bool, bool) override {
        return Async::FromResult(Services::Backend::SavedProfileType::Local);
    }
    Async::Task<std::string> BindSocialPlatform() override { return Async::FromResult(std::string()); }
    Async::Task<std::optional<Json::Value>> GetPlatformData() override {
        return Async::FromResult(std::optional<Json::Value>());
    }
    Async::Task<bool> RestoreProfile() override { return Async::FromResult(false); }
    Async::Task<std::string> Register() override { return Async::FromResult(std::string()); }

  private:
    JournalPtr _journal;
};

// In the app one object is both the backend and the profile store; here they are apart, so the journal tells
// the two starts from each other.
class FakeSaving final : public Services::SavingService::ISavingService {
  public:
    explicit FakeSaving(JournalPtr journal) : _journal(std::move(journal)) {}
    Utils::Events::Event<>& OnBeforeSave() override { return _onBeforeSave; }
    Async::Task<> Bootstrap() override { return _journal->Await("Saving.Bootstrap"); }

  protected:
    std::shared_ptr<Services::SavingService::ISaveContainerBase> GetPackageCore(
        const std::string&, const Services::SavingService::PackageFactory& factory) override {
        // Every request goes to the factory and no package is kept under its key, so this fake
        // itself remembers nothing between calls.
        return factory.makeWithValue();
    }
    std::shared_ptr<Services::SavingService::ISaveContainerBase> ResetPackageCore(
        const std::string&, const Services::SavingService::PackageFactory& factory) override {
        // The same as getting a package, as there is no stored one to replace.
        return factory.makeWithValue();
    }

  private:
    JournalPtr _journal;
    // Never raised here; it exists because OnBeforeSave must return a reference to a living event.
    Utils::Events::InvokableEvent<> _onBeforeSave;
};

// Knows no timers: lookups and setups return null, and every key counts as expired.
class FakeTimers final : public Services::Timers::ITimersService {
  public:
    explicit FakeTimers(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override { _journal->Call("Timers.Bootstrap"); }
    std::shared_ptr<Utils::Timer> SetupTimer(const std::string&, const System::DateTime&) override {
        return nullptr;
    }
    bool IsExpired(const std::string&) override { return true; }
    System::DateTime GetExpirationDateTime(const std::string&) override { return System::DateTime::Now(); }
    bool Has(const std::string&) override { return false; }
    std::shared_ptr<Utils::Timer> GetTimer(const std::string&) override { return nullptr; }

  private:
    JournalPtr _journal;
};

// Prepares `greetingAnswers` answers, one per frame, calling the progress callback after each.
class FakeAssistant final : public Services::TextSpeech::Testing::ScriptedAssistantService,
                            public std::enable_shared_from_this<FakeAssistant> {
  public:
    explicit FakeAssistant(JournalPtr journal) : _journal(std::move(journal)) {
        // Replaces the scripted base's settings: no delay, and not started yet. Bootstrap below
        // does not set the flag, so a test that needs it true sets it itself.
        assistantDelay = 0;
        bootstrapped = false;
    }
    Async::Task<> Bootstrap() override {
        // Bootstrap is not a coroutine, so a scripted failure is thrown at the call itself and not
        // carried by the returned task. Hold does nothing for this step; use the number of answers
        // to stretch it over frames.
        _journal->Call("Assistant.Bootstrap");
        return PrepareGreetingAnswers();
    }

    // Set before Bootstrap. With zero the preparation ends without waiting for a frame.
    int greetingAnswers = 0;

  private:
    Async::Task<> PrepareGreetingAnswers() {
        // Keeps the fake alive while the coroutine is suspended, as the coroutine itself holds
        // only a plain this. The fake must therefore be owned by a shared_ptr.
        auto self = shared_from_this();
        for (int i = 0; i < greetingAnswers; ++i) {
            co_await Async::NextFrame();
            // Fetched anew after each frame, so a callback set or removed in the meantime counts;
            // without one the frames still pass. The value is the index over the total: four
            // answers report 0, 0.25, 0.5 and 0.75.
            if (const auto& prepared = OnOnBoardingResponsePrepared())
                prepared(static_cast<float>(i) / static_cast<float>(greetingAnswers));
        }
    }

    JournalPtr _journal;
};

// Off unless a case turns it on; the start-up's calls go to the journal.
class FakeOnBoarding final : public Services::UserOnBoarding::Testing::ScriptedOnBoarding {
  public:
    explicit FakeOnBoarding(JournalPtr journal) {
        enabled = false;
        // The hooks capture the journal pointer by value and so share its ownership, which is why
        // this fake needs no member for it.
        onBootstrap = [journal] { journal->Call("OnBoarding.Bootstrap"); };
        // Goes through Await, so a test can keep the onboarding unfinished with Hold and end it
        // with Release.
        onStartOnboarding = [journal] { return journal->Await("OnBoarding.StartOnboarding"); };
    }
};

// The two phases are scripted differently: PreBootstrap can be held or fail through its task,
// while Bootstrap can only throw.
class FakeAds final : public Services::Ads::IAdsService {
  public:
    explicit FakeAds(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> PreBootstrap() override { return _journal->Await("Ads.PreBootstrap"); }
    void Bootstrap() override { _journal->Call("Ads.Bootstrap"); }

  private:
    JournalPtr _journal;
};

// A balance that stays at zero: adding, setting, spending and unlimited tokens are all ignored,
// and no update is ever raised.
class FakeTokens final : public Services::Tokens::ITokensService {
  public:
    explicit FakeTokens(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("Tokens.Bootstrap"); }
    Utils::Events::Event<Services::Tokens::TokensUpdateData>& TokenUpdate() override { return _tokenUpdate; }
    std::int32_t GetTokens() override { return 0; }
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override {
        return Async::FromResult(System::TimeSpan());
    }
    Async::Task<> RewardForVideo() override { return Async::CompletedTask(); }
    void SetUnlimitedTokens(bool) override {}
    System::DateTime RestorationTime() override { return System::DateTime(); }
    void AddTokens(Services::Tokens::TokenType, std::int32_t, Services::Tokens::TokensUpdateReason) override {
    }
    void SetTokens(Services::Tokens::TokenType, std::int32_t) override {}
    bool UnlimitedTokens() override { return false; }
    void SpendTokens(std::int32_t) override {}
    bool IsAvailable() override { return false; }
    std::int32_t VideoReward() override { return 0; }

  private:
    JournalPtr _journal;
    Utils::Events::InvokableEvent<Services::Tokens::TokensUpdateData> _tokenUpdate;
};

class FakeQuillo final : public QuilloSdk::Core::IQuillo {
  public:
    explicit FakeQuillo(JournalPtr journal) : _journal(std::move(journal)) {}
    // Tells whether a non-empty key was handed over, not whether Initialize finished, so it is
    // already true while that step is held and stays true if it fails.
    bool IsInitialized() const override { return !token.empty(); }
    void SetAppsFlyerIdGetter(AppsFlyerIdGetter getter) override {
        _journal->Call("Quillo.SetAppsFlyerIdGetter");
        // Kept so that a test can call it. A scripted failure throws on the line before, and then
        // no getter is stored.
        appsFlyerIdGetter = std::move(getter);
    }
    Async::Task<> Initialize(std::string key) override {
        // Stored before the journal is asked, so a test can check the key even when the step is
        // held or fails.
        token = key;
        return _journal->Await("Quillo.Initialize");
    }

    std::string token;
    AppsFlyerIdGetter appsFlyerIdGetter;

  private:
    JournalPtr _journal;
};

class FakeFirebase final : public Zorbin::Analytics::FirebaseModule::IFirebaseApp {
  public:
    explicit FakeFirebase(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<Zorbin::Analytics::FirebaseModule::DependencyStatus> CheckAndFixDependenciesAsync() override {
        // Noted through Call, so a scripted failure is thrown at the call. To act out missing
        // dependencies, change the status instead; the task then completes normally with that
        // status.
        _journal->Call("Firebase.CheckAndFixDependencies");
        return Async::FromResult(status);
    }
    void CreateDefaultInstance() override { _journal->Call("Firebase.CreateDefaultInstance"); }

    Zorbin::Analytics::FirebaseModule::DependencyStatus status =
        Zorbin::Analytics::FirebaseModule::DependencyStatus::Available;

  private:
    JournalPtr _journal;
};

// The game services.
class FakeCustomization final : public Game::Services::Customization::ICustomizationService {
  public:
    explicit FakeCustomization(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("Customization.Bootstrap"); }
    Game::Customization::CustomizationProfile CurrentProfile() const override { return {}; }
    Game::Customization::CustomizationProfile PreviousProfile() const override { return {}; }
    // Gives out a subject that this fake never pushes a value into, so subscribing works but
    // brings no profile. The same goes for the switch messages below.
    Rx::IObservable<Game::Customization::CustomizationProfile>& CurrentProfileChanged() override {
        return _profileChanged;
    }
    Rx::IObservable<Game::Services::Customization::ProfileSwitchedMessage>& ProfileSwitched() override {
        return _profileSwitched;
    }

  private:
    JournalPtr _journal;
    Rx::Subject<Game::Customization::CustomizationProfile> _profileChanged;
    Rx::Subject<Game::Services::Customization::ProfileSwitchedMessage> _profileSwitched;
};

class FakePalette final : public Game::Services::Palette::IPaletteService {
  public:
    explicit FakePalette(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override { _journal->Call("Palette.Bootstrap"); }

  private:
    JournalPtr _journal;
};

// Counts as initialized from construction on, even if Bootstrap has not run or has failed.
class FakeGameTasks final : public Game::Services::GameTasks::IGameTasksService {
  public:
    explicit FakeGameTasks(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override { _journal->Call("GameTasks.Bootstrap"); }
    bool IsInitialized() const override { return true; }
    const Game::Services::GameTasks::GameTaskList& Tasks() const override { return _none; }
    const Game::Services::GameTasks::GameTaskList& PremiumTasks() const override { return _none; }

  private:
    JournalPtr _journal;
    // One empty list serves both accessors. They return references, so it has to be a member and
    // not a temporary.
    Game::Services::GameTasks::GameTaskList _none;
};

// Its step is "OrderLooks.Bootstrap", shorter than the interface's name; scripts and expectations
// must use exactly that.
class FakeOrderLooks final : public Game::Services::Orders::IApplyCustomizationChangesOrderService {
  public:
    explicit FakeOrderLooks(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("OrderLooks.Bootstrap"); }

  private:
    JournalPtr _journal;
};

class FakeLevelsRewards final : public Game::Services::LevelsRewards::ILevelsRewardsService {
  public:
    explicit FakeLevelsRewards(JournalPtr journal) : _journal(std::move(journal)) {}
    Async::Task<> Bootstrap() override { return _journal->Await("LevelsRewards.Bootstrap"); }
    bool RewardsPresenting() const override { return false; }
    // Ignored, so RewardsPresenting stays false whatever is set.
    void SetRewardPresentingStatus(bool) override {}
    // Handed out as a changeable reference: what a caller or a test puts in stays there, as the
    // fake neither adds nor removes entries.
    std::deque<Game::Services::LevelsRewards::LevelRewardConfig>& RewardConfigsQueue() override {
        return _queue;
    }

  private:
    JournalPtr _journal;
    std::deque<Game::Services::LevelsRewards::LevelRewardConfig> _queue;
};

class FakeTutorial final : public Game::Services::Tutorial::ITutorialService {
  public:
    explicit FakeTutorial(JournalPtr journal) : _journal(std::move(journal)) {}
    // A plain call, so this start can be recorded or made to throw, but not held.
    void Bootstrap() override { _journal->Call("Tutorial.Bootstrap"); }

  private:
    JournalPtr _journal;
    Utils::Events::InvokableEvent<> _dataUpdated;
};

// Journaled as "AdsPolicy", apart from the "Ads" steps of the ads service, so a test can tell the
// two starts from each other.
class FakeAdsPolicy final : public Game::Services::AdsMonetization::IAdsMonetizationService {
  public:
    explicit FakeAdsPolicy(JournalPtr journal) : _journal(std::move(journal)) {}
    void Bootstrap() override { _journal->Call("AdsPolicy.Bootstrap"); }
    // Declines at once and leaves no entry, so no start-up waits for an ad and the journal does
    // not show the attempt.
    Async::Task<bool> TryShowInterstitial(std::string, bool) override { return Async::FromResult(false); }

  private:
    JournalPtr _journal;
};

}  // namespace StartupTest
