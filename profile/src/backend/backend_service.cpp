// Composition, the token, the start and the save.
#include "profile/backend/backend_service.h"

#include <utility>

#include "di/project_kernel.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "json/type_names.h"
#include "json/type_registry.h"
#include "kept_aside.h"
#include "profile/backend/backend_request_exception.h"
#include "profile/social/play_games_provider.h"

namespace Services::Backend {

namespace {

// Used in the constructor's initializer list, so a missing service stops construction there and
// not at its first use.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* what) {
    if (!value) throw System::ArgumentNullException(std::string("BackendService needs ") + what);
    return value;
}

}  // namespace

void BackendService::RegisterSavedTypes() {
    // A function-local static is initialized once, even with several threads, so further services
    // do not register the type again.
    static const bool registered = [] {
        using State = BackendService::AuthScreenState;
        Json::TypeRegistry::Register<State>(
            Json::TypeName(Json::FullName("Services.Backend", {"BackendService", "AuthScreenState"}),
                           Json::Modules::App))
            .Values({{"Default", State::Default}, {"Show", State::Show}, {"Complete", State::Complete}});
        return true;
    }();
    (void)registered;
}

// Without a sign-in provider it falls back to Play Games. The container is held weakly and locked
// only in Restart. The navigator may be null, because RootModals checks it when a screen is
// needed. Nothing is loaded, subscribed or sent before BootstrapAccount.
BackendService::BackendService(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfig,
                               std::shared_ptr<Di::SignalBus> signalBus,
                               std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                               std::shared_ptr<AppState::IAppSessionService> sessionService,
                               std::shared_ptr<Di::Container> container,
                               std::shared_ptr<Engine::ICredentialStore> credentials,
                               std::shared_ptr<Zorbin::Navigation::StackNavigator> rootModals,
                               std::shared_ptr<SocialPlatforms::ISocialProvider> socialProvider)
    : BackendProvider(Engine::Preferences::Instance(),
                      socialProvider ? std::move(socialProvider)
                                     : std::make_shared<SocialPlatforms::PlayGamesProvider>()),
      _remoteConfig(Required(std::move(remoteConfig), "the remote configuration")),
      _signalBus(Required(std::move(signalBus), "the signal bus")),
      _analyticsService(Required(std::move(analyticsService), "the analytics service")),
      _sessionService(Required(std::move(sessionService), "the session service")),
      _container(container),
      _credentials(Required(std::move(credentials), "the credential store")),
      _rootModals(std::move(rootModals)) {
    RegisterSavedTypes();
}

// Dispose may already have run; its flag makes the second call do nothing. It must not use Self(),
// since shared_from_this throws once the last owner is gone.
BackendService::~BackendService() {
    Dispose();
}

// The shared pointer is of the base type, hence the cast. Coroutines here take it first, to stay
// valid across their waits.
std::shared_ptr<BackendService> BackendService::Self() {
    return std::static_pointer_cast<BackendService>(shared_from_this());
}

// The address comes from the remote configuration, so the API object exists only from
// BootstrapAccount on; calls made earlier throw here.
const BackendApi& BackendService::RequireApi() const {
    if (!_backendApi)
        throw System::InvalidOperationException(
            "The backend is not started: Bootstrap the backend service first");
    return *_backendApi;
}

const SocialPlatforms::Backend::IBackendApi& BackendService::Api() const {
    return RequireApi();
}

std::shared_ptr<Zorbin::Navigation::StackNavigator> BackendService::RootModals() const {
    if (!_rootModals)
        throw System::InvalidOperationException(std::string("No stack navigator \"") +
                                                UI::NavigatorsIds::RootStackModals +
                                                "\" is bound for the sign-in and save-selection screens");
    return _rootModals;
}

// ---- the token

std::string BackendService::BackendAuthToken() {
    const std::string key(BackendAuthTokenKey);
    if (auto token = _credentials->Get(key)) return *token;
    // An earlier installation kept it among the preferences: it moves to the protected store.
    if (!_preferences->HasKey(key)) return {};
    std::string legacy = _preferences->GetString(key);
    // Stored in the new place before the old entry is deleted: if this throws, the token is still
    // among the preferences and the next call tries again. An empty old entry is just removed.
    if (!legacy.empty()) _credentials->Set(key, legacy);
    _preferences->DeleteKey(key);
    _preferences->Save();
    return legacy;
}

void BackendService::SetBackendAuthToken(const std::string& token) {
    // An empty token means "none", so the entry is deleted and no empty one is left behind.
    if (token.empty()) {
        _credentials->Delete(BackendAuthTokenKey);
    } else {
        _credentials->Set(BackendAuthTokenKey, token);
    }
}

void BackendService::SetAsideRefusedToken(const std::string& token) {
    // A refusal may come from a wrong server or a passing fault: the key to the account is kept.
    Game::BackendPlatform::Detail::KeepAside(Game::BackendPlatform::Detail::SlotsOf(*_credentials),
                                             std::string(RefusedTokenKey), token, KeptRefusedTokens);
    SetBackendAuthToken({});
}

bool BackendService::IsAuthenticated() {
    const bool authenticated = BackendProvider::IsAuthenticated();
    Engine::Debug::Log(std::string("[Auth] is authenicated ") + (authenticated ? "True" : "False"));
    return authenticated;
}

// ---- start

Async::Task<> BackendService::BootstrapAccount() {
    auto self = Self();
    if (_bootstrapped || _disposed) co_return;
    // Set before the first wait, so a second call made meanwhile returns at once. It does not wait
    // for the first start to finish.
    _bootstrapped = true;
    // Must come before the subscription and the version stamp: a save of a document not yet loaded
    // would overwrite the device copy, and loading later would discard the stamp.
    Initialize();
    _signalBus->Subscribe<AppState::AppStateChangeSignal>(this, &BackendService::HandleAppStateChanged);
    _backendApi = std::make_shared<BackendApi>(_remoteConfig->GetValue("backendUrl").StringValue());
    SetProfileVersion(Engine::AppInfo::Current().Version());
    _showAuthScreen = ShowAuthScreen();
    // Runs in the background; the start does not wait for a token here.
    if (!IsAuthenticated()) KeepRegistering();
    if (_showAuthScreen->Item() == AuthScreenState::Show) {
        try {
            co_await ShowAuthInvitation(false);
        } catch (const Async::OperationCanceledException&) {
            throw;
        } catch (const std::exception& error) {
            // A sign-in screen that is missing or fails must not hold the start at every launch;
            // the invitation stays pending.
            Engine::Debug::LogError("[Auth] The sign-in invitation could not be shown; the start goes on");
            Engine::Debug::LogException(error);
        }
    }
    if (_restorePending) {
        // The restore is the remote check of this start.
        co_await TryRestoreLostProfile();
    } else if (!_preferences->GetString(PlatformUserIdKey).empty()) {
        // A stored platform id means a sign-in succeeded on this device before; without one the
        // remote check is skipped.
        try {
            co_await CheckAndApplyRemoteData(true, true);
        } catch (const Async::OperationCanceledException&) {
            throw;
        } catch (const std::exception& error) {
            // The start goes on with the profile in use.
            Engine::Debug::LogException(error);
        }
    }
}

std::shared_ptr<SavingService::ISaveContainer<BackendService::AuthScreenState>>
BackendService::ShowAuthScreen() {
    // Clearing the packages, as RestoreProfile does, makes a held container outdated, so it is
    // fetched again when its key is gone.
    if (!_showAuthScreen || !_packages.contains(std::string(ShowAuthScreenKey))) {
        _showAuthScreen =
            GetPackage<AuthScreenState>(std::string(ShowAuthScreenKey), AuthScreenState::Default);
        if (!_showAuthScreen)
            throw System::InvalidOperationException(
                "The package \"Auth/ShowScreen\" is held with another value type");
    }
    return _showAuthScreen;
}

// ---- saves

void BackendService::HandleAppStateChanged(const AppState::AppStateChangeSignal& signal) {
    // Only losing the focus saves. Nobody awaits the task, so SaveInBackground has to catch the
    // failures itself.
    if (!signal.HasFocus) SaveInBackground().Forget();
}

Async::Task<> BackendService::SaveInBackground() {
    auto self = Self();
    try {
        co_await Save();
    } catch (const Async::OperationCanceledException&) {
    } catch (const std::exception& error) {
        // The device copy already holds the profile.
        Engine::Debug::LogException(error);
    }
}

// Writes locally, settles a pending restore, makes sure of a token, then uploads. A 401 gets one
// more attempt with another token; other failures go to the caller.
Async::Task<Json::Value> BackendService::Save() {
    auto self = Self();
    // The device copy is written before anything is awaited, so a save reaches the disk even when
    // the app is ended while the registration or the upload is still under way.
    SaveLocally();
    // While the restore is pending, the document in memory may be nearly empty, and uploading it
    // could replace the good copy on the backend.
    if (_restorePending) {
        co_await TryRestoreLostProfile();
        // TryRestoreLostProfile logs ordinary failures instead of throwing, so only the flag tells
        // whether it worked.
        if (_restorePending) {
            Engine::Debug::LogError(
                "[Save] The profile is not uploaded: the device copy was lost and the backend's copy is not "
                "restored yet");
            co_return _userData;
        }
    }
    // The wait is bounded and may end without a token. BackendProvider::Save then logs that and
    // returns the local document.
    if (!IsAuthenticated()) co_await TryRegister();
    // Remembered because the stored token may change during the upload. If "A" was sent and
    // refused but "B" is stored by then, "B" stays and is used for the second attempt.
    const std::string sent = BackendAuthToken();
    try {
        co_return co_await BackendProvider::Save();
    } catch (const Game::BackendPlatform::BackendRequestException& error) {
        // The retry stands after the handler because C++ allows no co_await inside a catch block.
        if (error.Status() != 401) throw;
    }
    Engine::Debug::LogWarning("[Auth] the backend refused the token: registering afresh");
    // Only the refused token moves aside; one that a registration stored meanwhile stays.
    if (BackendAuthToken() == sent) SetAsideRefusedToken(sent);
    if (!IsAuthenticated()) co_await TryRegister();
    // Stamps and writes the document again before sending. A second refusal is thrown to the
    // caller, so this cannot loop.
    co_return co_await BackendProvider::Save();
}

// ---- teardown and restart

void BackendService::Dispose() {
    if (_disposed) return;
    _disposed = true;
    // The subscription is made only in BootstrapAccount, so a service that never started has none
    // to remove.
    if (_bootstrapped)
        _signalBus->TryUnsubscribe<AppState::AppStateChangeSignal>(this,
                                                                   &BackendService::HandleAppStateChanged);
    // Ends requests, sign-in attempts and retry pauses tied to this lifetime; the flag set above
    // keeps a new registration loop from starting afterwards.
    _lifetime.Cancel();
}

void BackendService::Restart() {
    Engine::Debug::Log("[Auth] Restart");
    auto container = _container.lock();
    // A container that is already gone and one without a kernel end in the same exception below.
    auto kernel = container ? container->TryResolve<Di::ProjectKernel>() : nullptr;
    if (!kernel)
        throw System::InvalidOperationException(
            "Restart needs the Di::ProjectKernel bound in the project container");
    kernel->Restart();
}

}  // namespace Services::Backend
