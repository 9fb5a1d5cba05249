#pragma once
// The profile store and the account: one object bound to ISavingService, IBackendService and
// ISocialService.
//
// Packages live in the profile document (see BackendProvider) and in the package cache, which
// holds the very containers handed out; every save writes their current values. Every loss of
// focus saves: the device copy first, then (registering first when the device has no token) the
// upload. An upload answered 401 sets the refused token aside, registers afresh and uploads once
// more.
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "async/task.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"
#include "engine/storage/credential_store.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/utils/events.h"
#include "json/ordered_dictionary.h"
#include "profile/backend/backend_api.h"
#include "profile/backend/backend_provider.h"
#include "profile/backend/i_backend_service.h"
#include "profile/saving/i_saving_service.h"
#include "profile/social/i_social_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Services::Backend {

namespace Detail {
// ISavingService and IBackendService both have a Bootstrap() of the same signature and different
// meanings; each face gives its own its body.
class SavingFace : public SavingService::ISavingService {
  public:
    // The profile is loaded by IBackendService::Bootstrap, which the start-up runs just before.
    Async::Task<> Bootstrap() final { return Async::CompletedTask(); }
};

class AccountFace : public IBackendService {
  public:
    Async::Task<> Bootstrap() final { return BootstrapAccount(); }

  protected:
    virtual Async::Task<> BootstrapAccount() = 0;
};
}  // namespace Detail

class BackendService final : public Game::BackendPlatform::BackendProvider,
                             public Detail::AccountFace,
                             public Detail::SavingFace,
                             public Social::ISocialService,
                             public System::IDisposable {
  public:
    using Interfaces = Di::Interfaces<IBackendService, SavingService::ISavingService, Social::ISocialService>;
    // The sign-in provider is a PlayGamesProvider unless one is bound; the navigator is needed only
    // once a screen is to be shown.
    using Inject =
        Di::Args<RemoteConfig::IRemoteConfigService, Di::SignalBus, Analytics::IAnalyticsService,
                 AppState::IAppSessionService, Di::Container, Engine::ICredentialStore,
                 Di::Optional<Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootStackModals>>,
                 Di::Optional<SocialPlatforms::ISocialProvider>>;

    static constexpr std::string_view PlatformUserIdKey = "PlatformUserId";
    static constexpr std::string_view ShowAuthScreenKey = "Auth/ShowScreen";
    static constexpr std::string_view BackendAuthTokenKey = "BackendAuthToken";
    // A token the backend refused is kept in the credential store under this key, "." and the UTC
    // time stamp, listed in "BackendAuthToken.refused.keys" (the first and the newest, in all
    // KeptRefusedTokens).
    static constexpr std::string_view RefusedTokenKey = "BackendAuthToken.refused";
    static constexpr std::size_t KeptRefusedTokens = 16;
    // Set while the device copy is known lost (found missing or unreadable on a device that holds
    // a token) and the backend's copy is not restored yet: nothing is uploaded meanwhile, so the
    // backend's copy is never replaced by what the device started afresh.
    static constexpr std::string_view RestorePendingKey = "ProfileCache.restorePending";
    // The token of an account whose lost profile the backend could not give back: the account is
    // left as it is and the device registers anew (kept as the refused tokens are).
    static constexpr std::string_view UnrestoredTokenKey = "BackendAuthToken.unrestored";

    // Saved as its integer ("Services.Backend.BackendService+AuthScreenState").
    enum class AuthScreenState {
        Default = 0,   // nothing pending
        Show = 1,      // an invitation to sign in is pending; the next start shows it
        Complete = 2,  // bound to the platform account, or the sign-in screen ended without error
    };
    // Registers AuthScreenState with the typed serializer; every service does at construction.
    static void RegisterSavedTypes();

    BackendService(std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfig,
                   std::shared_ptr<Di::SignalBus> signalBus,
                   std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                   std::shared_ptr<AppState::IAppSessionService> sessionService,
                   std::shared_ptr<Di::Container> container,
                   std::shared_ptr<Engine::ICredentialStore> credentials,
                   std::shared_ptr<Zorbin::Navigation::StackNavigator> rootModals = nullptr,
                   std::shared_ptr<SocialPlatforms::ISocialProvider> socialProvider = nullptr);
    ~BackendService() override;

    // ---- IBackendService
    // Needs a Di::ProjectKernel bound in the project container; the restart runs at the next frame.
    void Restart() override;
    bool IsAuthenticated() override;
    Async::Task<std::string> GetUserId() override;
    Async::Task<SavedProfileType> CheckAndApplyRemoteData(bool usePlatformCredentials,
                                                          bool reinitialize) override;
    Async::Task<std::string> BindSocialPlatform() override;
    Async::Task<std::optional<Json::Value>> GetPlatformData() override;
    // The remote profile, migrated, becomes the profile and the package cache is emptied: the
    // containers handed out before are no longer saved. Nothing is saved here.
    Async::Task<bool> RestoreProfile() override;
    Async::Task<std::string> Register() override;

    // ---- ISocialService: the platform user id, kept under "PlatformUserId".
    Async::Task<std::string> Authenticate() override;

    // ---- ISavingService
    Utils::Events::Event<>& OnBeforeSave() override { return _onBeforeSave; }

    // ---- the profile
    // Also brings the containers handed out before the start in line with the loaded profile.
    void Initialize() override;
    // Writes every cached package into the profile (not the device copy).
    void SavePackages();
    // The local half of a save: OnBeforeSave, "AppVersion", "UpdateTime", the packages, the device
    // copy. Synchronous.
    void SaveLocally();
    // The whole save: the local half, the registration of a device without a token, the upload
    // half. The reply document, or the profile when nothing was uploaded.
    Async::Task<Json::Value> Save() override;
    // The containers whose keys `remoteData` holds take its values; the others keep theirs.
    Async::Task<> ReloadProfile(Json::Value remoteData);
    Async::Task<> ShowAuthInvitation(bool reloadSceneOnPrevious) override;

    // ---- the token, in the protected credential store
    std::string BackendAuthToken() override;
    void SetBackendAuthToken(const std::string& token) override;

    // Ends the store's flows and requests and its focus subscription.
    void Dispose() override;

  protected:
    std::shared_ptr<SavingService::ISaveContainerBase> GetPackageCore(
        const std::string& packageKey, const SavingService::PackageFactory& factory) override;
    std::shared_ptr<SavingService::ISaveContainerBase> ResetPackageCore(
        const std::string& packageKey, const SavingService::PackageFactory& factory) override;
    Async::Task<> BootstrapAccount() override;
    const SocialPlatforms::Backend::IBackendApi& Api() const override;

  private:
    std::shared_ptr<BackendService> Self();
    const BackendApi& RequireApi() const;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> RootModals() const;
    std::shared_ptr<SavingService::ISaveContainer<AuthScreenState>> ShowAuthScreen();

    void SetAsideRefusedToken(const std::string& token);
    // The backend's copy of a lost device copy, restored into the profile and the containers; one
    // at a time, shared. Fails (and stays pending) when the lookup fails.
    Async::Task<> RestoreLostProfile();
    Async::Task<> RestoreLostProfileOnce();
    // RestoreLostProfile with its failure logged.
    Async::Task<> TryRestoreLostProfile();
    void HandleAppStateChanged(const AppState::AppStateChangeSignal& signal);
    Async::Task<> SaveInBackground();
    // Waits a bounded time for the registration (shared with any in flight); a failure is logged
    // and swallowed, and the registration is then tried again in the background.
    Async::Task<> TryRegister();
    // Registers in the background, with growing pauses between failed tries, until the device has
    // a token; at most one such loop runs.
    void KeepRegistering();
    Async::Task<> RegisterUntilAuthenticated();
    Async::Task<std::string> RegisterOnce();
    Async::Task<bool> AskWhichProfile(Json::Value remote);
    // The profile becomes `remote`, migrated by its own version.
    void ApplyRemoteDocument(Json::Value remote);
    void MigrateRestoredProfile();
    void ReloadContainers(const Json::Value& document);
    std::shared_ptr<SavingService::ISaveContainerBase> ResetPackageInCache(
        const std::string& packageKey, const SavingService::PackageFactory& factory);
    // Logged, and the property keeps its text, when the package cannot be written.
    void WritePackage(const std::string& key, const SavingService::ISaveContainerBase& container);

    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfig;
    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<AppState::IAppSessionService> _sessionService;
    // The project container; held weakly, since it holds this service.
    std::weak_ptr<Di::Container> _container;
    std::shared_ptr<Engine::ICredentialStore> _credentials;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _rootModals;
    std::shared_ptr<BackendApi> _backendApi;

    Json::OrderedDictionary<std::string, std::shared_ptr<SavingService::ISaveContainerBase>> _packages;
    std::shared_ptr<SavingService::ISaveContainer<AuthScreenState>> _showAuthScreen;
    Utils::Events::InvokableEvent<> _onBeforeSave;
    // The registration in flight, shared by every caller that comes meanwhile.
    std::optional<Async::Task<std::string>> _registration;
    std::optional<std::string> _accountUserId;
    // Keys reset before the profile was loaded: their values win over the device copy's.
    std::set<std::string> _resetBeforeStart;
    bool _started = false;
    bool _registering = false;
    bool _restorePending = false;
    std::optional<Async::Task<>> _restore;
    bool _bootstrapped = false;
    bool _disposed = false;
};

}  // namespace Services::Backend
