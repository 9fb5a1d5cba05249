#pragma once
// Asks the platform for runtime permissions and remembers, per permission, the user's
// don't-ask-again (persistent dictionary "ANDROID_PERMISSIONS_NEVER_ASK_AGAIN") and how often it
// asked in this run. From the third request of a run on, or after don't-ask-again, it also opens
// the app's settings page, where the user can still switch the permission on.
//
// Each permission has its own wait: an answer completes only the wait of the permission it names,
// and a request made while one for the same permission waits joins that wait instead of asking
// again. An answer for a permission nobody waits for is dropped.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "async/completion_source.h"
#include "async/task.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"
#include "sdk/permissions/permission_callbacks.h"
#include "sdk/permissions/permission_platform.h"

namespace Services::Permissions {

class AndroidPermissionRequester final : public std::enable_shared_from_this<AndroidPermissionRequester> {
  public:
    static constexpr int MAX_ATTEMPTS = 2;
    static constexpr std::string_view kNeverAskAgainPrefix = "ANDROID_PERMISSIONS_NEVER_ASK_AGAIN";

    // Over the app's preferences store.
    explicit AndroidPermissionRequester(std::shared_ptr<Sdk::Permissions::IPermissionPlatform> platform);
    ~AndroidPermissionRequester();
    AndroidPermissionRequester(const AndroidPermissionRequester&) = delete;
    AndroidPermissionRequester& operator=(const AndroidPermissionRequester&) = delete;

    Async::Task<bool> GrantPermission(std::string permission);
    bool IsNeverAskAgain(const std::string& permission) const;
    void OpenAppSettings();

    void HandlePermissionGranted(const std::string& permission);
    void HandelPermissionDenied(const std::string& permission);
    void HandlePermissionDeniedAndDontAskAgain(const std::string& permission);

    // Requests made for the permission in this run.
    int Tries(const std::string& permission) const;

  private:
    void Answer(const std::string& permission, bool granted);

    std::shared_ptr<Sdk::Permissions::IPermissionPlatform> _platform;
    std::shared_ptr<Sdk::Permissions::PermissionCallbacks> _callback;
    std::map<std::string, Async::CompletionSource<bool>, std::less<>> _permissionRequestTCS;
    Utils::Persistent::PersistentBoolDictionary _permissionNeverAskAgain;
    std::map<std::string, int, std::less<>> _permissionTries;
};

}  // namespace Services::Permissions
