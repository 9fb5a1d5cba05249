#pragma once
// The game platform's sign-in: a status callback for the interactive sign-in, the signed-in local
// user's id and a one-time server auth code that the user backend checks. Callbacks run on the
// main thread. The desktop form (desktop_play_games_platform.h) signs in a local account whose
// codes come from the stand-in backend; tests use ScriptedPlayGamesPlatform.
#include <functional>
#include <memory>
#include <string>

namespace Sdk::PlayGames {

enum class SignInStatus {
    Success = 0,
    InternalError = 1,
    Canceled = 2,
};

// "Success", "InternalError", "Canceled".
const char* ToString(SignInStatus status);

class IPlayGamesPlatform {
  public:
    virtual ~IPlayGamesPlatform() = default;

    virtual void SetDebugLogEnabled(bool enabled) = 0;
    // Makes this the active social platform.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(SignInStatus)> callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in local user's id; empty when nobody is signed in.
    virtual std::string LocalUserId() const = 0;
    // Delivers a fresh server auth code (empty when none can be had). Never logged.
    virtual void RequestServerSideAccess(bool forceRefreshToken,
                                         std::function<void(std::string code)> callback) = 0;
};

class PlayGamesPlatform {
  public:
    // The platform in use; set by the composition (tests set a scripted one). Throws
    // System::InvalidOperationException when none is set.
    static std::shared_ptr<IPlayGamesPlatform> Instance();
    static void SetInstance(std::shared_ptr<IPlayGamesPlatform> platform);
};

}  // namespace Sdk::PlayGames
