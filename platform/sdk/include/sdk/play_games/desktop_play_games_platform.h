#pragma once
// Play Games sign-in on the desktop: a local platform account, named by the deployment setting
// "signInAccount", that signs in at once. Its server auth codes come from the stand-in backend
// (POST {backend origin}/signin/code with {"account": name, "secret": ...} -> {"code": ...}), which
// checks them again when the app presents them. The secret proves the local account to the
// backend: made at random on the account's first code request and kept in the protected
// credential store. The backend's origin is that of the address the backend client calls, asked
// at every code request. A backend that cannot be reached, or an address that is none, delivers
// an empty code. Codes and secrets are never logged. Main thread only; code requests need a
// running player loop.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/app_settings.h"
#include "engine/storage/credential_store.h"
#include "sdk/play_games/play_games_platform.h"

namespace Sdk::PlayGames {

class DesktopPlayGamesPlatform final : public IPlayGamesPlatform {
  public:
    static constexpr std::string_view kCodePath = "/signin/code";
    static constexpr std::chrono::seconds kCodeRequestTimeout{10};
    // Followed by the account's name: the credential under which its secret is kept.
    static constexpr std::string_view kSecretKeyPrefix = "DesktopSignInSecret/";

    // The address of the user backend's users resource ("backendUrl"); may throw.
    using BackendUrlSource = std::function<std::string()>;

    // The account of "signInAccount"; the backend of "backendUrl" until SetBackendUrlSource. A
    // "backendUrl" that is no address is logged once, as a warning naming the setting.
    static std::shared_ptr<DesktopPlayGamesPlatform> FromSettings(
        const Engine::AppSettings& settings, std::shared_ptr<Engine::ICredentialStore> credentials);
    // "scheme://host[:port]" of an address; throws System::FormatException for one without both.
    static std::string OriginOf(std::string_view url);
    // A stable id of the account in the platform's form: "g" and 20 digits.
    static std::string UserIdFor(std::string_view account);
    // The code of a reply to a code request; none for a body that is not {"code": text}. Never
    // throws.
    static std::optional<std::string> ParseCodeReply(std::string_view body);

    // An empty account cannot sign in (InternalError). Throws System::ArgumentNullException
    // without a credential store or an address source.
    DesktopPlayGamesPlatform(std::string account, std::shared_ptr<Engine::ICredentialStore> credentials,
                             BackendUrlSource backendUrl);

    const std::string& Account() const { return _account; }
    // Where the next code requests go.
    void SetBackendUrlSource(BackendUrlSource backendUrl);

    void SetDebugLogEnabled(bool enabled) override { _debugLog = enabled; }
    void Activate() override { _active = true; }
    bool IsActive() const { return _active; }
    // Answers before it returns.
    void Authenticate(std::function<void(SignInStatus)> callback) override;
    bool IsAuthenticated() const override { return _signedIn; }
    std::string LocalUserId() const override;
    // Answers in a later frame, or at once with "" while nobody is signed in or no request can be
    // made (the address or the secret is not to be had).
    void RequestServerSideAccess(bool forceRefreshToken,
                                 std::function<void(std::string code)> callback) override;

  private:
    // The account's secret, made and stored on first use.
    std::string Secret();

    std::string _account;
    std::shared_ptr<Engine::ICredentialStore> _credentials;
    BackendUrlSource _backendUrl;
    bool _debugLog = false;
    bool _active = false;
    bool _signedIn = false;
};

}  // namespace Sdk::PlayGames
