// The account flows: registration, the platform sign-in and binding, the remote check and the
// restore of a remote profile.
#include <algorithm>
#include <utility>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "json/iso_date_time.h"
#include "kept_aside.h"
#include "profile/backend/backend_service.h"
#include "profile/migrations/migrator.h"
#include "profile/screens/i_auth_screen.h"
#include "profile/screens/i_save_selection_screen.h"
#include "time_limit.h"

namespace Services::Backend {

namespace {

const char* Text(bool value) {
    return value ? "True" : "False";
}

// "UpdateTime" in the device's local time; now when the document has none that reads as a date.
System::DateTime SaveDate(const Json::Value& document) {
    auto found = document.find(std::string(Game::BackendPlatform::BackendProvider::TimeKey));
    if (found != document.end() && found->is_string()) {
        if (auto date = Json::TryParseIsoDateTime(found->get_ref<const std::string&>())) {
            return date->Kind() == System::DateTimeKind::Utc ? date->ToLocalTime() : *date;
        }
    }
    return System::DateTime::Now();
}

}  // namespace

// ---- registration

Async::Task<std::string> BackendService::Register() {
    if (!_registration || _registration->IsCompleted()) _registration = RegisterOnce();
    return *_registration;
}

Async::Task<std::string> BackendService::RegisterOnce() {
    auto self = Self();
    const std::string before = BackendAuthToken();
    std::string token = co_await RequestToken();
    Engine::Debug::Log("[Auth] register toke = received");
    // A token stored while this reply was on its way (a restored or moved one) stays.
    if (BackendAuthToken() != before) {
        Engine::Debug::LogWarning("[Auth] a token was stored meanwhile; the registration's is not taken");
        co_return BackendAuthToken();
    }
    SetBackendAuthToken(token);
    // From now on a missing device copy means a lost one.
    if (!_preferences->HasKey(LocalCacheKey)) {
        try {
            SetCachedProfile(_userData);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
    co_return token;
}

Async::Task<> BackendService::TryRegister() {
    auto self = Self();
    try {
        // The wait is bounded, the registration is not given up: its reply, however late, gives
        // this device its token (see TimeLimits::Registration).
        Async::CancellationTokenSource wait;
        co_await Game::BackendPlatform::Detail::WithTimeLimit(Register(), _timeLimits.Request,
                                                              "The registration", wait);
    } catch (const Async::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    KeepRegistering();
}

void BackendService::KeepRegistering() {
    if (_registering || _disposed || BackendProvider::IsAuthenticated()) return;
    _registering = true;
    RegisterUntilAuthenticated().Forget();
}

Async::Task<> BackendService::RegisterUntilAuthenticated() {
    auto self = Self();
    auto pause = _timeLimits.FirstRegistrationRetry;
    try {
        while (!BackendProvider::IsAuthenticated()) {
            try {
                co_await Register();
            } catch (const Async::OperationCanceledException&) {
                throw;
            } catch (const std::exception& error) {
                Engine::Debug::LogException(error);
            }
            if (BackendProvider::IsAuthenticated()) break;
            co_await Async::Delay(pause, /*ignoreTimeScale=*/true, Async::PlayerLoopTiming::Update,
                                  _lifetime.Token());
            pause = std::min(pause * 2, _timeLimits.LastRegistrationRetry);
        }
    } catch (const Async::OperationCanceledException&) {
    }
    _registering = false;
}

Async::Task<std::string> BackendService::GetUserId() {
    auto self = Self();
    if (_accountUserId) co_return *_accountUserId;
    auto reply = co_await MakeRequest(RequireApi().UserIdUrl(), "GET", {}, std::string(ContentTypeJson),
                                      std::string(ContentTypeAll), BackendAuthToken());
    _accountUserId = reply.text;
    co_return reply.text;
}

// ---- the platform account

Async::Task<std::string> BackendService::Authenticate() {
    auto self = Self();
    Engine::Debug::Log("[Auth] get social user id ");
    // A platform that does not answer gives no id, as one that answers without an id does: the
    // stored id stays the result either way.
    auto id = co_await Game::BackendPlatform::Detail::OrNoneAfter(_socialProvider->GetUserId(),
                                                                  _timeLimits.SignIn, _lifetime.Token());
    if (!id) Engine::Debug::LogWarning("[Auth] the platform sign-in gave no user id");
    const std::string userId = id.value_or(std::string());
    Engine::Debug::Log("[Auth] got social user id " + userId);
    if (!userId.empty()) {
        _preferences->SetString(PlatformUserIdKey, userId);
        _preferences->Save();
        _analyticsService->SetUserId(userId);
    }
    co_return _preferences->GetString(PlatformUserIdKey);
}

// The platform calls carry the token: on a device without one (a new device, or a refused token
// that was dropped) they wait for the registration, shared with the start-up's.
Async::Task<std::optional<Json::Value>> BackendService::GetPlatformData() {
    auto self = Self();
    if (!IsAuthenticated()) co_await TryRegister();
    co_return co_await BackendProvider::GetPlatformData();
}

Async::Task<std::string> BackendService::BindSocialPlatform() {
    auto self = Self();
    if (!IsAuthenticated()) co_await TryRegister();
    std::string reply = co_await BackendProvider::BindSocialPlatform();
    Engine::Debug::Log("[Auth] Bind social id result " + reply);
    if (!reply.empty()) ShowAuthScreen()->SetItem(AuthScreenState::Complete);
    co_return reply;
}

// ---- the remote profile

Async::Task<SavedProfileType> BackendService::CheckAndApplyRemoteData(bool /*usePlatformCredentials*/,
                                                                      bool reinitialize) {
    auto self = Self();
    const System::DateTime localDate = SaveDate(_userData);
    std::optional<Json::Value> remote;
    try {
        remote = co_await GetPlatformData();
    } catch (const Async::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        // No connection, an error reply or a time-out: the local profile stays.
        Engine::Debug::LogException(error);
        co_return SavedProfileType::Local;
    }
    if (!remote || remote->empty()) co_return SavedProfileType::Local;

    const System::DateTime remoteDate = SaveDate(*remote);
    Engine::Debug::Log("[Auth] remote date " + remoteDate.ToIsoString() + ", local date " +
                       localDate.ToIsoString());
    if (remoteDate.Ticks() == localDate.Ticks()) {
        co_await BindSocialPlatform();
        co_return SavedProfileType::Local;
    }

    const bool keepLocal = co_await AskWhichProfile(*remote);
    if (keepLocal) {
        Engine::Debug::Log("[Auth] keep local data and save it");
        co_await Save();
        co_await BindSocialPlatform();
        co_return SavedProfileType::Local;
    }
    Engine::Debug::Log("[Auth] restore remote data");
    ApplyRemoteDocument(std::move(*remote));
    if (reinitialize) co_await ReloadProfile(_userData);
    co_await Save();
    co_await BindSocialPlatform();
    co_return SavedProfileType::Remote;
}

Async::Task<bool> BackendService::AskWhichProfile(Json::Value remote) {
    auto self = Self();
    auto navigator = RootModals();
    auto screen = navigator->Push<UI::Auth::ISaveSelectionScreen>().Lock();
    if (!screen) throw System::InvalidOperationException("The save-selection screen did not open");
    auto choice = screen->KeepLocalCompletionSource().Task();
    try {
        screen->SetupData(_userData, remote);
    } catch (...) {
        // A screen that cannot show the profiles would wait for a choice that never comes.
        navigator->Pop();
        throw;
    }
    screen.reset();
    co_return co_await choice;
}

void BackendService::ApplyRemoteDocument(Json::Value remote) {
    // A document the device cannot keep changes nothing.
    SetCachedProfile(remote);
    _userData = std::move(remote);
    MigrateRestoredProfile();
    // The migrations rewrote the device copy, not the document in memory.
    _userData = CachedProfile();
}

void BackendService::MigrateRestoredProfile() {
    // By the document's own version, also in a device's first session, when the start-up's run
    // migrates nothing; a version that reads as none counts as the oldest.
    try {
        Migrations::Migrator::RunForRestoredProfile(ProfileVersion().value_or(std::string()));
    } catch (const std::exception& error) {
        Engine::Debug::LogError("[Auth] The restored profile could not be migrated");
        Engine::Debug::LogException(error);
    }
}

Async::Task<> BackendService::RestoreLostProfile() {
    if (!_restore || _restore->IsCompleted()) _restore = RestoreLostProfileOnce();
    return *_restore;
}

Async::Task<> BackendService::RestoreLostProfileOnce() {
    auto self = Self();
    auto remote = co_await GetPlatformData();
    if (!_restorePending) co_return;
    if (remote && !remote->empty()) {
        Engine::Debug::LogWarning(
            "[Auth] The device copy of the profile was lost: the backend's copy is restored");
        ApplyRemoteDocument(std::move(*remote));
        ReloadContainers(_userData);
    } else {
        // The backend may still hold the account's profile where no lookup reaches it: the account
        // is left as it is, its token kept, and the device goes on with an account of its own.
        Engine::Debug::LogWarning(
            "[Auth] The device copy of the profile was lost and the backend gave no copy back: the account "
            "is "
            "kept aside and the device registers anew");
        const std::string token = BackendAuthToken();
        if (!token.empty()) {
            Game::BackendPlatform::Detail::KeepAside(Game::BackendPlatform::Detail::SlotsOf(*_credentials),
                                                     std::string(UnrestoredTokenKey), token,
                                                     KeptRefusedTokens);
            SetBackendAuthToken({});
        }
    }
    _restorePending = false;
    _preferences->DeleteKey(RestorePendingKey);
    _preferences->Save();
    KeepRegistering();
}

Async::Task<> BackendService::TryRestoreLostProfile() {
    auto self = Self();
    try {
        co_await RestoreLostProfile();
    } catch (const Async::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        // Still pending: tried again at the next save and the next start.
        Engine::Debug::LogError("[Auth] The backend's copy of the lost profile could not be fetched");
        Engine::Debug::LogException(error);
    }
}

Async::Task<bool> BackendService::RestoreProfile() {
    auto self = Self();
    auto remote = co_await GetPlatformData();
    if (!remote || remote->empty()) co_return false;
    ApplyRemoteDocument(std::move(*remote));
    if (_restorePending) {
        _restorePending = false;
        _preferences->DeleteKey(RestorePendingKey);
        _preferences->Save();
    }
    _packages.clear();
    _showAuthScreen.reset();
    co_return true;
}

// ---- the sign-in invitation

Async::Task<> BackendService::ShowAuthInvitation(bool reloadSceneOnPrevious) {
    auto self = Self();
    if (!_remoteConfig->GetValue("showLoginButton").BoolValue()) co_return;
    auto screen = RootModals()->Push<UI::Auth::IAuthScreen>().Lock();
    if (!screen) throw System::InvalidOperationException("The sign-in screen did not open");
    auto completion = screen->CompletionSource().Task();
    screen.reset();
    const UI::Auth::AuthResult result = co_await completion;
    Engine::Debug::Log(std::string("[Auth] result has error ") + Text(result.HasError) + " reload required " +
                       Text(result.ReloadRequired) + " reload on previous " + Text(reloadSceneOnPrevious));
    if (!result.HasError) ShowAuthScreen()->SetItem(AuthScreenState::Complete);
    if (result.ReloadRequired) co_await ReloadProfile(_userData);
    if (reloadSceneOnPrevious && result.ReloadRequired) {
        Engine::Debug::Log("[Auth] Scene will be reloaded");
        Restart();
    }
}

}  // namespace Services::Backend
