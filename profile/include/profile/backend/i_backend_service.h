#pragma once
// The account side of the profile store: registration with the user backend, the platform
// account's binding and the choice between the local and the remote profile.
#include <optional>
#include <string>

#include "async/task.h"
#include "json/value.h"

namespace Services::Backend {

// Which profile is in use after the remote check.
enum class SavedProfileType {
    Local = 0,
    Remote = 1,
};

class IBackendService {
  public:
    virtual ~IBackendService() = default;

    // Tears the app down and starts it again from its first scene, with new services.
    virtual void Restart() = 0;
    // Whether the device holds a backend token; logged at every call.
    virtual bool IsAuthenticated() = 0;
    // The backend's id of the account, fetched at most once per process.
    virtual Async::Task<std::string> GetUserId() = 0;
    // Starts the store and the account.
    virtual Async::Task<> Bootstrap() = 0;
    // Looks up the profile bound to the platform account and, when it differs from the local one,
    // lets the child choose. The two flags change nothing: the lookup always uses the platform
    // credentials and the containers handed out are always brought in line.
    virtual Async::Task<SavedProfileType> CheckAndApplyRemoteData(bool usePlatformCredentials,
                                                                  bool reinitialize) = 0;
    // Binds the account to the platform account; the backend's reply.
    virtual Async::Task<std::string> BindSocialPlatform() = 0;
    // The profile bound to the platform account; none when the backend holds none.
    virtual Async::Task<std::optional<Json::Value>> GetPlatformData() = 0;
    // Takes the remote profile without asking; false when there is none.
    virtual Async::Task<bool> RestoreProfile() = 0;
    // Registers the device for an anonymous account; the new token. One registration runs at a
    // time: callers that come while one is in flight share it.
    virtual Async::Task<std::string> Register() = 0;
    // Shows the sign-in screen unless the remote "showLoginButton" is false, and marks the sign-in
    // complete when it ends without error; a sign-in that took another profile reloads it and,
    // with `reloadSceneOnPrevious`, restarts the app. An account without a sign-in screen shows
    // nothing.
    virtual Async::Task<> ShowAuthInvitation(bool /*reloadSceneOnPrevious*/) {
        return Async::CompletedTask();
    }
};

}  // namespace Services::Backend
