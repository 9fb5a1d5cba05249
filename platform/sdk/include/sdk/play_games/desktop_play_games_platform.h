#pragma once
// Play Games sign-in on the desktop: a local platform account, named by the deployment setting
// "signInAccount", that signs in at once. Its server auth codes come from the stand-in backend
// (POST {backend origin}/signin/code with {"account": name} -> {"code": ...}), which checks them
// again when the app presents them. A backend that cannot be reached delivers an empty code.
// Codes are never logged. Main thread only; code requests need a running player loop.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/app_settings.h"
#include "sdk/play_games/play_games_platform.h"

namespace Sdk::PlayGames {

class DesktopPlayGamesPlatform final : public IPlayGamesPlatform {
  public:
    static constexpr std::string_view kCodePath = "/signin/code";
    static constexpr std::chrono::seconds kCodeRequestTimeout{10};

    // The account of "signInAccount", the backend of "backendUrl".
    static std::shared_ptr<DesktopPlayGamesPlatform> FromSettings(const Engine::AppSettings& settings);
    // "scheme://host[:port]" of an address; throws System::FormatException for one without both.
    static std::string OriginOf(std::string_view url);
    // A stable id of the account in the platform's form: "g" and 20 digits.
    static std::string UserIdFor(std::string_view account);

    // An empty account cannot sign in (InternalError).
    DesktopPlayGamesPlatform(std::string account, std::string backendOrigin);

    const std::string& Account() const { return _account; }

    void SetDebugLogEnabled(bool enabled) override { _debugLog = enabled; }
    void Activate() override { _active = true; }
    bool IsActive() const { return _active; }
    // Answers before it returns.
    void Authenticate(std::function<void(SignInStatus)> callback) override;
    bool IsAuthenticated() const override { return _signedIn; }
    std::string LocalUserId() const override;
    // Answers in a later frame, or at once with "" while nobody is signed in.
    void RequestServerSideAccess(bool forceRefreshToken,
                                 std::function<void(std::string code)> callback) override;

  private:
    std::string _account;
    std::string _backendOrigin;
    bool _debugLog = false;
    bool _active = false;
    bool _signedIn = false;
};

}  // namespace Sdk::PlayGames
