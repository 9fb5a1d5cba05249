/*
 * Builds a complete profile store around test doubles and drives it frame by frame on the test's
 * thread. A test derives from StoreWorld, adjusts the doubles and switches, then calls Start() or
 * Store(); the first such call composes the project, so choices that shape the bindings must be
 * made before it. The doubles are bound as shared instances, so the test can change their answers
 * and read their records while the store uses them. Screens are created by the navigator and not
 * by the test, so they take their script from the container and report into it. Settle() turns
 * frames until asynchronous work is done.
 */
#pragma once
// A world for the profile store's tests: a virtual loop with the wall clock set, preferences and
// credentials in memory, the store composed by its installer in a project context that a
// Di::ProjectKernel owns, the "RootStackModals" navigator with scripted sign-in and save-selection
// screens, and a scripted sign-in provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "async/completion_source.h"
#include "di/project_kernel.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/storage/app_info.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "engine/wall_clock.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "profile/backend/backend_service.h"
#include "profile/backend/backend_service_installer.h"
#include "profile/screens/i_auth_screen.h"
#include "profile/screens/i_save_selection_screen.h"
#include "profile/social/i_social_provider.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/screen_template.h"

namespace ProfileTest {

using Services::Backend::BackendService;
using Services::Backend::SavedProfileType;

// Keeps the ids in call order, repeats included, so a test can check both how often and in what
// order the store reported a user.
class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    void SetUserId(const std::string& userId) override { userIds.push_back(userId); }

    std::vector<std::string> userIds;
};

class FixedSession final : public Services::AppState::IAppSessionService {
  public:
    void Bootstrap() override {}
    System::DateTime GetLastSessionQuitTime() override { return System::DateTime::Now(); }
    int GetSessionNumber() override { return number; }

    int number = 2;
};

using ScriptedRemoteConfig = Services::RemoteConfig::Testing::ScriptedRemoteConfig;

// The user backend under `base` as it answers a registered account "17" that has no profile bound
// to its platform account; registrations get `token`.
inline void RouteAccountBackend(Engine::Testing::LoopbackHttpServer& backend, const std::string& base,
                                const std::string& token) {
    using Engine::Testing::HttpReply;
    // The token is sent as plain text, while the two user answers are JSON.
    backend.Route(base + "/register", HttpReply::Text(200, token));
    backend.Route(base + "/data", HttpReply::Text(200, "{\"userId\":\"17\"}", "application/json"));
    backend.Route(base + "/google/bind", HttpReply::Text(200, "{\"userId\":\"17\"}", "application/json"));
    // A 204 without a body is the answer for "no profile is bound"; a test that wants a bound
    // profile has to route this path differently.
    backend.Route(base + "/google/get", HttpReply{204});
}

// A platform account that proves itself with a fixed auth document, or (`silent`) never answers.
class ScriptedSocialProvider final : public SocialPlatforms::ISocialProvider {
  public:
    Async::Task<std::optional<std::string>> GetUserId() override {
        // This task comes from a source that nothing completes, so the caller stays pending until
        // its own time limit ends the wait.
        if (silent) return _never.Task();
        return Async::FromResult(userId);
    }
    Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override {
        // Counted before the silent check, so requests that never get an answer are included.
        ++authRequests;
        if (silent) return _silentRequest.Task();
        // The callback's task is returned as it is, so its reply or failure reaches the store
        // unchanged.
        return callback(authDocument);
    }

    std::optional<std::string> userId = std::string("player-1");
    std::string authDocument = "{\n  \"code\": \"auth-code-7\"\n}";
    bool silent = false;
    int authRequests = 0;

  private:
    // Held as members so that the sources live as long as the provider whose pending tasks they
    // back.
    Async::CompletionSource<std::optional<std::string>> _never;
    Async::CompletionSource<Engine::Net::WebRequestResult> _silentRequest;
};

// What the scripted screens saw and how they answer.
struct ScreenScript {
    // Answers of the save selection: keep the local profile (true) or take the remote one.
    std::optional<bool> keepLocal;
    // Without a value, and with failAuth off, the sign-in screen stays open and its result stays
    // pending.
    std::optional<UI::Auth::AuthResult> authResult;
    // The save selection cannot read the profiles.
    bool failSetup = false;
    // The sign-in screen ends with an error instead of a result.
    bool failAuth = false;
    // Sign-in screens are counted when they are injected and save selections when SetupData is
    // called, in both cases before a scripted failure, so failed ones count too.
    int authScreens = 0;
    int saveSelections = 0;
    Json::Value local;
    Json::Value remote;
};

// Stands in for the player's choice. SetupData counts the call, then fails if told to, and only
// then copies the profiles, so after a failed setup local and remote still hold what they held
// before. With keepLocal unset the screen stays on the stack with its choice open.
class ScriptedSaveSelectionScreen final : public UI::Auth::ISaveSelectionScreen {
  public:
    void Inject(Di::Container& container) override {
        ISaveSelectionScreen::Inject(container);
        _script = container.Resolve<ScreenScript>();
    }
    void SetupData(const Json::Value& local, const Json::Value& remote) override {
        ++_script->saveSelections;
        if (_script->failSetup) throw std::runtime_error("unreadable package");
        _script->local = local;
        _script->remote = remote;
        if (_script->keepLocal) {
            // The choice is set before the screen is popped, so that closing cannot get in ahead
            // of it and leave the waiting store with another outcome.
            _keepLocalCompletionSource.TrySetResult(*_script->keepLocal);
            Navigator()->Pop();
        }
    }

  private:
    std::shared_ptr<ScreenScript> _script;
};

// Plays the sign-in from the script. Inject has to run before Start, which reads _script. A
// scripted failure takes precedence over a scripted result.
class ScriptedAuthScreen final : public UI::Auth::IAuthScreen {
  public:
    void Inject(Di::Container& container) override {
        IAuthScreen::Inject(container);
        _script = container.Resolve<ScreenScript>();
        ++_script->authScreens;
    }

  protected:
    void Start() override {
        if (_script->failAuth) {
            // The failure only ends the task; the screen is not popped here, unlike after a
            // result.
            _completionSource.TrySetException(std::make_exception_ptr(std::runtime_error("sign-in failed")));
            return;
        }
        if (!_script->authResult) return;
        _completionSource.TrySetResult(*_script->authResult);
        Navigator()->Pop();
    }

  private:
    std::shared_ptr<ScreenScript> _script;
};

// Owns every part of the world and undoes its process-wide settings at the end. The constructor
// only prepares: the project is composed by the first Store(), which leaves a test time to change
// remoteConfig, provider or useScriptedProvider.
class StoreWorld : public ::testing::Test {
  protected:
    // 2024-09-13 12:04:05.1234567 UTC; local time three hours east of UTC.
    static System::DateTime StartUtc() {
        // The constructor's smallest unit is the millisecond, so the finer fraction is added in
        // ticks of 100 ns: 1,234,567 ticks are 0.1234567 s. It lets tests see whether a saved time
        // keeps its full precision.
        return System::DateTime(
            System::DateTime(2024, 9, 13, 12, 4, 5, 0, System::DateTimeKind::Utc).Ticks() + 1'234'567,
            System::DateTimeKind::Utc);
    }

    StoreWorld() {
        Engine::Screen::SetSize(1000, 1000);
        Engine::WallClock::SetForTests(StartUtc(), System::TimeSpan::FromHours(3));
        Engine::Preferences::SetInstance(preferences);
        Engine::AppInfo::SetCurrent(Engine::AppInfo("1.4.0", "com.mooble.app"));
        loop.RunFrame();
        // The clock moves with the loop's time; this frame's share is taken back.
        Engine::WallClock::SetForTests(StartUtc(), System::TimeSpan::FromHours(3));

        auto canvasObject = Engine::GameObject::Create("Canvas");
        scenes.DontDestroyOnLoad(*canvasObject);
        canvasObject->AddComponent<Engine::RectTransform>();
        auto canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        // The same id names the object and, below, the navigator.
        auto root = Engine::GameObject::CreateRect(UI::NavigatorsIds::RootStackModals, canvas->Transform());
        auto installer = root->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootStackModals);
        installer->Settings().ScreensPrefabs = {
            Zorbin::Navigation::MakeScreenTemplate<ScriptedAuthScreen>("Screens/AuthScreen"),
            Zorbin::Navigation::MakeScreenTemplate<ScriptedSaveSelectionScreen>(
                "Screens/SaveSelectionScreen")};
        // Both pointers hold the same installer: this one keeps the concrete type for its
        // settings, the other is the general one that Compose() adds to the project.
        modalsInstaller = installer.Lock();
        navigatorInstaller = modalsInstaller;

        remoteConfig->values["showLoginButton"] = Services::RemoteConfig::ParameterVariant(Json::Value(true));
        // The callback captures this, so the kernel must not compose after the fixture is gone.
        // Nothing is bound yet; Compose() runs when Store() starts the kernel.
        kernel = Di::ProjectKernel::Create([this](Di::Context& project) { Compose(project); });
    }

    ~StoreWorld() override {
        // The kernel stops first and one more frame runs what the stop has queued, while
        // preferences and app info are still in place. Only then are the process-wide values
        // reset, so that the next test starts without them.
        kernel->Stop();
        loop.RunFrame();
        Engine::Preferences::SetInstance(nullptr);
        Engine::AppInfo::SetCurrent(Engine::AppInfo());
        Engine::Screen::Reset();
    }

    // A registered device: its token, and the device copy it has had since its registration.
    void RegisteredDevice(const std::string& token) {
        credentials->Set("BackendAuthToken", token);
        // A copy the test has already written is kept; otherwise an empty profile is stored,
        // because a token without any device copy would be a different starting state.
        if (!preferences->HasKey("ProfileCache")) preferences->SetString("ProfileCache", "{}");
    }

    void SetBackendUrl(const std::string& url) {
        remoteConfig->values["backendUrl"] = Services::RemoteConfig::ParameterVariant(url);
    }

    // Reads the members at the time of composition, so replacing a pointer or changing
    // useScriptedProvider later has no effect, while changes inside a bound object are still seen.
    void Compose(Di::Context& project) {
        project.AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            // The optional subscriber lets LoseFocus() fire the signal even when nothing listens
            // to it.
            c.DeclareSignal<Services::AppState::AppStateChangeSignal>().OptionalSubscriber();
            c.Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(remoteConfig);
            c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
            c.Bind<Services::AppState::IAppSessionService>().FromInstance(session);
            c.Bind<Engine::ICredentialStore>().FromInstance(credentials);
            if (useScriptedProvider) c.Bind<SocialPlatforms::ISocialProvider>().FromInstance(provider);
            c.Bind<ScreenScript>().FromInstance(screens);
            c.Install<Services::Backend::BackendServiceInstaller>();
        });
        project.AddInstaller(navigatorInstaller);
    }

    // Composes the project (once) and returns the store.
    std::shared_ptr<BackendService> Store() {
        // The project exists only after the kernel has started, so this check makes later calls
        // reuse the same one.
        if (!kernel->Project()) kernel->Start();
        auto store = kernel->Project()->Container().Resolve<BackendService>();
        // Applied on every call, so a changed timeLimits takes effect with the next Store(),
        // Start() or Saving().
        store->SetTimeLimits(timeLimits);
        return store;
    }

    // The start-up's two steps of the store.
    void Start() {
        auto store = Store();
        // The store has a Bootstrap in each of its two interfaces; the cast picks the one that is
        // meant. The backend step may need the network, so frames are run until it is done, and
        // GetResult then rethrows its failure.
        auto backend = std::static_pointer_cast<Services::Backend::IBackendService>(store)->Bootstrap();
        Settle([&] { return backend.IsCompleted(); });
        backend.GetResult();
        // Runs second and without Settle, so this step has to be complete when it returns.
        std::static_pointer_cast<Services::SavingService::ISavingService>(store)->Bootstrap().GetResult();
    }

    // The temporary pointer ends with this call; the reference stays valid because the container
    // keeps the store.
    Services::SavingService::ISavingService& Saving() { return *Store(); }

    // Runs frames until the task is done, then returns its value or rethrows its failure.
    template <class T>
    T Await(const Async::Task<T>& task) {
        Settle([&] { return task.IsCompleted(); });
        return task.GetResult();
    }
    // Frames until the condition holds. Real-paced frames advance the clock by the real time
    // between them, for peers whose time limits count loop time while their own work takes real
    // time.
    void Settle(const std::function<bool()>& condition) {
        if (!realPacedFrames) return Engine::Testing::RunUntilSettled(loop, condition);
        // The 20 s are real time, so a peer that hangs ends the test with an error and not in an
        // endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto last = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("The network did not settle within the safety bound");
            // Gives the peers' threads a chance to work between two frames.
            std::this_thread::yield();
            const auto now = std::chrono::steady_clock::now();
            // The step is the real time since the last reading, at least one microsecond, so the
            // clock moves on even when two readings are equal. Since now is taken before the frame
            // and kept in last, the time the frame itself takes goes into the next step.
            loop.RunFrame(std::max(std::chrono::duration<double>(now - last).count(), 1e-6));
            last = now;
        }
    }

    // Needs a composed project: call Start() or Store() first, since Project() is dereferenced
    // without a check.
    void LoseFocus() {
        kernel->Project()->Container().Resolve<Di::SignalBus>()->Fire(
            Services::AppState::AppStateChangeSignal{false});
    }

    std::string DeviceCopy() const { return preferences->GetString("ProfileCache"); }
    // A missing copy reads as an empty profile here; use DeviceCopy() or the preferences
    // themselves to tell the two apart.
    Json::Value DeviceProfile() const { return Json::Parse(preferences->GetString("ProfileCache", "{}")); }
    std::optional<std::string> Token() const { return credentials->Get("BackendAuthToken"); }

    // The order matters at both ends: scenes needs the loop, and the kernel, declared after the
    // doubles and installers, is destroyed before them, with the loop and the log outliving it.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Engine::MemoryCredentialStore> credentials =
        std::make_shared<Engine::MemoryCredentialStore>();
    std::shared_ptr<ScriptedRemoteConfig> remoteConfig = std::make_shared<ScriptedRemoteConfig>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FixedSession> session = std::make_shared<FixedSession>();
    std::shared_ptr<ScriptedSocialProvider> provider = std::make_shared<ScriptedSocialProvider>();
    std::shared_ptr<ScreenScript> screens = std::make_shared<ScreenScript>();
    std::shared_ptr<Di::Installer> navigatorInstaller;
    std::shared_ptr<Zorbin::Navigation::StackNavigatorInstaller> modalsInstaller;
    std::shared_ptr<Di::ProjectKernel> kernel;
    BackendService::TimeLimits timeLimits;
    // Otherwise the store makes its own PlayGamesProvider.
    bool useScriptedProvider = true;
    // Read at each Settle(), so a test may switch it on for a single stretch. By default frames
    // run on virtual time and do not follow the real clock.
    bool realPacedFrames = false;
};

}  // namespace ProfileTest
